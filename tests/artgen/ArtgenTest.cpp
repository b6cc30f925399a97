// The generated art as the game will load it: every listed name exists with the right kind, clips
// have their stated lengths and loop flags, loops join without a jump, nothing clips, pictures and
// icons are valid files, and two runs give identical bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

#include "tools/artgen/ArtContext.h"
#include "tools/artgen/ClipReader.h"
#include "tools/artgen/Clip.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;
using kv::artgen::ClipData;
using kv::artgen::ReadClipFile;

namespace {

// One row of names.txt, as NameList reads it. Kind and name together identify an asset, since
// tests look it up in the manifest by that pair.
struct Listed {
    std::string kind, name;
    double seconds = -1;  // stated length, -1 when free
    std::string loops;    // "loop", "once" or empty
};

// One row of the manifest the generator writes. The path is relative to the output directory, and
// seconds is 0 where the manifest has "-".
struct Generated {
    std::string kind, name, path;
    double seconds = 0;
    std::string loops;
};

// Cuts a line at its tabs. An empty cell between two tabs is kept, so columns stay in place, but a
// tab at the end adds no cell: "a\t\tb" gives three cells, "a\t" gives one.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, '\t')) cells.push_back(cell);
    return cells;
}

// Reads in binary, byte for byte. A file that cannot be opened gives an empty vector rather than
// an error, so callers check existence or size first.
std::vector<char> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Generates the art once for the whole suite, into two sibling directories. The tests only read
// it: dirA is what they examine, and dirB exists for the byte comparison.
class ArtgenTest : public ::testing::Test {
protected:
    static fs::path dirA, dirB;
    static bool generated;
    static std::vector<std::string> errors;

    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's files;
        // leftovers under the same name are removed before generating.
        fs::path base = fs::temp_directory_path() / ("kv_artgen_test_" + std::to_string(::getpid()));
        fs::remove_all(base);
        dirA = base / "a";
        dirB = base / "b";
        // Both runs get the same arguments apart from the directory, so a difference between them
        // comes from the generator. The second run is skipped when the first fails.
        generated = kv::artgen::GenerateAll(dirA.string(), "Assets/Art", 2, errors) &&
                    kv::artgen::GenerateAll(dirB.string(), "Assets/Art", 2, errors);
    }
    static void TearDownTestSuite() { fs::remove_all(dirA.parent_path()); }

    // A fatal failure here keeps the test body from running, so after a failed generation every
    // test of the fixture reports the first error instead of reading absent files.
    void SetUp() override {
        ASSERT_TRUE(generated) << (errors.empty() ? std::string("generation failed") : errors.front());
    }

    static std::vector<Listed> NameList() {
        std::vector<Listed> list;
        // The path is relative, so the tests must run from the directory that holds Assets. A file
        // that cannot be opened gives an empty list.
        std::ifstream in("Assets/Art/names.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> c = Split(line);
            Listed l{c.at(0), c.at(1)};
            // "-" or an absent column leaves seconds at -1, which switches off the length check
            // for that clip.
            if (c.size() > 2 && c[2] != "-") l.seconds = std::stod(c[2]);
            if (c.size() > 3) l.loops = c[3];
            list.push_back(l);
        }
        return list;
    }

    // Keys each row by kind, tab and name; cells are split at tabs, so two different pairs cannot
    // share a key. A repeated pair keeps only its last row, and a row with fewer than five cells
    // throws.
    static std::map<std::string, Generated> Manifest() {
        std::map<std::string, Generated> byKey;
        std::ifstream in(dirA / "manifest.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> c = Split(line);
            Generated g{c.at(0), c.at(1), c.at(2), c.at(3) == "-" ? 0 : std::stod(c[3]), c.at(4)};
            byKey[g.kind + "\t" + g.name] = g;
        }
        return byKey;
    }
};

fs::path ArtgenTest::dirA, ArtgenTest::dirB;
bool ArtgenTest::generated = false;
std::vector<std::string> ArtgenTest::errors;

TEST_F(ArtgenTest, EveryListedNameIsGeneratedAndNothingElse) {
    std::vector<Listed> list = NameList();
    std::map<std::string, Generated> manifest = Manifest();
    // Guards against an empty pass: with no list and no manifest, the loop below would check
    // nothing and the sizes would still agree.
    ASSERT_GT(list.size(), 150u);
    for (const Listed& l : list) {
        auto it = manifest.find(l.kind + "\t" + l.name);
        ASSERT_NE(it, manifest.end()) << l.kind << " \"" << l.name << "\" is listed but not generated";
        EXPECT_TRUE(fs::exists(dirA / it->second.path)) << it->second.path;
    }
    // Every listed name was found above, so equal sizes mean the manifest holds nothing more. A
    // name listed twice also fails here, because the map counts it once.
    EXPECT_EQ(list.size(), manifest.size()) << "a generated asset is missing from Assets/Art/names.txt";
    // The files the shell embeds by fixed path.
    for (const char* path : {"pages/LOADING.png", "pages/icon.svg", "pages/logo.svg", "icons/32x32.png",
                             "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"})
        EXPECT_TRUE(fs::exists(dirA / path)) << path;
}

TEST_F(ArtgenTest, ClipsHaveTheirStatedLengthLoopFlagAndFormat) {
    std::map<std::string, Generated> manifest = Manifest();
    for (const Listed& l : NameList()) {
        if (l.kind != "clip") continue;
        const Generated& g = manifest.at("clip\t" + l.name);
        ClipData wav;
        std::string error;
        ASSERT_TRUE(ReadClipFile((dirA / g.path).string(), wav, error)) << error;
        EXPECT_EQ(fs::path(g.path).extension(), ".ogg") << l.name << " is not stored as Ogg Vorbis";
        EXPECT_EQ(wav.sampleRate, 22050) << l.name;
        EXPECT_EQ(wav.channels, 1) << l.name;
        // With one channel, samples over rate is the duration: 11025 samples at 22050 Hz are 0.5
        // s.
        double seconds = static_cast<double>(wav.samples.size()) / wav.sampleRate;
        EXPECT_NEAR(seconds, g.seconds, 0.001) << l.name << ": manifest and file disagree";
        if (l.seconds > 0) {
            // The list states a length to within 5 percent, so 2 s accepts 1.9 to 2.1 s; the
            // manifest has to match the file to a millisecond.
            EXPECT_NEAR(seconds, l.seconds, l.seconds * 0.05) << l.name;
        }
        EXPECT_EQ(g.loops, l.loops) << l.name;
        EXPECT_GT(seconds, 0.05) << l.name;
    }
}

TEST_F(ArtgenTest, NoClipReachesFullScaleAndNoneIsSilent) {
    // About 0.891 of full scale. The lower bound of 0.05 below is near -26 dBFS.
    const float limit = std::pow(10.0f, -1.0f / 20.0f);  // -1 dBFS
    for (const auto& [key, g] : Manifest()) {
        if (g.kind != "clip") continue;
        ClipData wav;
        std::string error;
        ASSERT_TRUE(ReadClipFile((dirA / g.path).string(), wav, error)) << error;
        float peak = 0;
        for (float s : wav.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_LE(peak, limit) << g.name;
        EXPECT_GT(peak, 0.05f) << g.name << " is (nearly) silent";
    }
}

// Compares the step from the last sample back to the first with the steps inside the clip, then
// the loudness on both sides of that seam.
TEST_F(ArtgenTest, LoopsJoinWithoutAJump) {
    int loops = 0;
    for (const auto& [key, g] : Manifest()) {
        if (g.kind != "clip" || g.loops != "loop") continue;
        ++loops;
        ClipData wav;
        std::string error;
        ASSERT_TRUE(ReadClipFile((dirA / g.path).string(), wav, error)) << error;
        const std::vector<float>& s = wav.samples;
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The 99.9th percentile of the sorted steps, so a few extreme jumps do not loosen the
        // limit: 22049 steps give index 22026, with 22 larger or equal ones above it. Multiplying
        // before dividing matters, as 999 / 1000 is 0 in integers.
        float typical = steps[steps.size() * 999 / 1000];
        float seam = std::fabs(s.front() - s.back());
        EXPECT_LE(seam, typical) << g.name << ": the end does not flow into the start";
        // Loudness just before and just after the seam must match too (no fade-out or fade-in).
        std::size_t window = static_cast<std::size_t>(wav.sampleRate / 20);
        // Root mean square over one window, 1102 samples or about 50 ms at 22050 Hz. The clip must
        // hold at least a window from the given start.
        auto rms = [&](std::size_t from) {
            double sum = 0;
            for (std::size_t i = from; i < from + window; ++i) sum += s[i] * s[i];
            return std::sqrt(sum / static_cast<double>(window));
        };
        double head = rms(0), tail = rms(s.size() - window);
        // Allows a ratio just under 4, about 12 dB. The floor of 1e-6 avoids a division by zero,
        // and a silent side against an audible one still fails: 0.1 against 0 gives 100000.
        EXPECT_LT(std::max(head, tail) / std::max(1e-6, std::min(head, tail)), 4.0) << g.name;
    }
    // Keeps the test from passing because the manifest marks too few clips as loops.
    EXPECT_GE(loops, 7);
}

TEST_F(ArtgenTest, PicturesAndIconsAreValidFiles) {
    for (const auto& [key, g] : Manifest()) {
        if (g.path.size() < 4 || g.path.substr(g.path.size() - 4) != ".png") continue;
        int w = 0, h = 0, n = 0;
        // Only the image header is read here, which gives the size and the channel count stored in
        // the file without decoding the pixels.
        ASSERT_TRUE(stbi_info((dirA / g.path).string().c_str(), &w, &h, &n)) << g.path;
        EXPECT_EQ(n, 4) << g.path << " is not RGBA";
        if (g.kind == "texture") {
            EXPECT_TRUE(w == h && (w == 256 || w == 512)) << g.path << " " << w << "x" << h;
        }
    }
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info((dirA / "icons/128x128@2x.png").string().c_str(), &w, &h, &n));
    EXPECT_EQ(w, 256);
    EXPECT_GT(stbi_info((dirA / "pages/LOADING.png").string().c_str(), &w, &h, &n), 0);
    EXPECT_NEAR(w, 1000, 100);

    const unsigned char pngMagic[] = {0x89, 'P', 'N', 'G'};
    std::vector<char> icns = ReadAll(dirA / "icons/icon.icns");
    ASSERT_GT(icns.size(), 8u);
    EXPECT_EQ(std::string(icns.data(), 4), "icns");
    // Reads a big-endian 32-bit number: 00 00 01 08 gives 264. Each byte goes through unsigned
    // char first, because a negative char would spread its sign over the higher bits.
    auto be32 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(icns[at])) << 24 |
               static_cast<std::size_t>(static_cast<unsigned char>(icns[at + 1])) << 16 |
               static_cast<std::size_t>(static_cast<unsigned char>(icns[at + 2])) << 8 |
               static_cast<unsigned char>(icns[at + 3]);
    };
    EXPECT_EQ(be32(4), icns.size());
    int entries = 0;
    // Entries follow the 8-byte file header. An entry's length counts its own 8-byte header, so
    // adding it reaches the next entry; the check for more than 8 also stops a zero length from
    // looping forever.
    for (std::size_t at = 8; at + 8 <= icns.size(); at += be32(at + 4), ++entries) {
        ASSERT_GT(be32(at + 4), 8u);
        EXPECT_EQ(std::memcmp(icns.data() + at + 8, pngMagic, 4), 0) << "entry " << entries << " is not a PNG";
    }
    EXPECT_GE(entries, 3);

    std::vector<char> ico = ReadAll(dirA / "icons/icon.ico");
    ASSERT_GT(ico.size(), 6u);
    EXPECT_EQ(ico[0], 0);
    EXPECT_EQ(ico[2], 1);
    int count = static_cast<unsigned char>(ico[4]);
    ASSERT_GE(count, 2);
    for (int i = 0; i < count; ++i) {
        // The directory starts after the 6-byte header with 16 bytes per image, so the second
        // entry begins at byte 22. Its last four bytes hold the image's offset in the file,
        // little-endian.
        const unsigned char* e = reinterpret_cast<const unsigned char*>(ico.data()) + 6 + 16 * i;
        // The top byte is widened before its shift, since shifting an int by 24 could reach the
        // sign bit.
        std::size_t offset = e[12] | e[13] << 8 | e[14] << 16 | static_cast<std::size_t>(e[15]) << 24;
        ASSERT_LT(offset + 4, ico.size());
        EXPECT_EQ(std::memcmp(ico.data() + offset, pngMagic, 4), 0);
    }

    std::vector<char> svg = ReadAll(dirA / "pages/icon.svg");
    EXPECT_NE(std::string(svg.begin(), svg.end()).find("<svg"), std::string::npos);
}

TEST_F(ArtgenTest, TwoRunsWriteIdenticalBytes) {
    std::size_t files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dirA)) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), dirA);
        // Checked before the comparison, because ReadAll would return an absent file as empty.
        ASSERT_TRUE(fs::exists(dirB / rel)) << rel;
        // Comparing inside EXPECT_TRUE keeps a failure from printing the contents of both files.
        EXPECT_TRUE(ReadAll(e.path()) == ReadAll(dirB / rel)) << rel << " differs between runs";
        ++files;
    }
    EXPECT_GT(files, 150u);
}

// Needs no generated art, so it stands outside the fixture and encodes a short sine of its own.
TEST(ArtgenClipReader, RejectsBrokenFiles) {
    fs::path dir = fs::temp_directory_path() / ("kv_clip_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    kv::artgen::Clip tone(22050, 0.5);
    for (std::size_t f = 0; f < tone.Frames(); ++f) tone.At(f) = 0.5f * std::sin(static_cast<float>(f) * 0.06f);
    std::vector<std::uint8_t> encoded = tone.EncodeVorbis(0.4f);
    const std::string vorbis(encoded.begin(), encoded.end());
    {
        fs::path p = dir / "whole.ogg";
        // The temporary stream is flushed and closed at the end of this statement, before the
        // reader opens the file. Reading the whole stream first shows that the shortened copies
        // below fail because they were cut.
        std::ofstream(p, std::ios::binary) << vorbis;
        ClipData whole;
        std::string error;
        ASSERT_TRUE(ReadClipFile(p.string(), whole, error)) << error;
        EXPECT_EQ(whole.samples.size(), tone.Frames()) << "the stream keeps the clip's exact length";
    }
    struct Case {
        const char* label;
        std::string bytes;
    };
    // The binary rows give their length explicitly, since a zero byte would otherwise end the
    // string early. The 44-byte row announces 65535 bytes of data and ends right there.
    const Case cases[] = {
        {"empty", ""},
        {"not riff", "JUNKJUNKJUNKJUNK"},
        {"riff without chunks", std::string("RIFF\x04\0\0\0WAVE", 12)},
        {"data chunk longer than the file",
         std::string("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\xff\xff\0\0",
                     44)},
        {"ogg stream cut in half", vorbis.substr(0, vorbis.size() / 2)},
        {"ogg stream without its codebooks", vorbis.substr(0, 120)},
    };
    for (const Case& c : cases) {
        fs::path p = dir / "broken.wav";
        // Opening truncates the file, so nothing of a longer earlier case remains.
        std::ofstream(p, std::ios::binary) << c.bytes;
        ClipData wav;
        std::string error;
        EXPECT_FALSE(ReadClipFile(p.string(), wav, error)) << c.label;
        // A refusal has to come with a message as well as false.
        EXPECT_FALSE(error.empty()) << c.label;
    }
    ClipData wav;
    std::string error;
    EXPECT_FALSE(ReadClipFile((dir / "missing.wav").string(), wav, error));
    fs::remove_all(dir);
}

}  // namespace
