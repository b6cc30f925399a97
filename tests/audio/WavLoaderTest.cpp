/*
 * Checks WAV parsing against files built in memory. MakeWav turns a WavSpec into the bytes of a
 * RIFF file through the little-endian Put helpers, and a malformed file comes from changing the
 * spec or from patching or cutting the finished bytes. The bytes go either straight to ParseWav,
 * which gives a clip or fails with an error text, or to LoadAudioClip, which also enters the clip
 * in an AssetCatalog under its name.
 */
#include "engine/audio/AudioClip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using ::testing::HasSubstr;

namespace kv::test {
namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Low half first: 22050 (0x5622) becomes the bytes 22 56 00 00.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so a shorter tag must carry its padding, as
// "fmt " does.
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The defaults make a valid mono file. Fields are written as they stand even if they contradict
// each other, and samples take 16 bits each whatever `bits` says.
struct WavSpec {
    uint16_t format = 1, channels = 1, bits = 16;
    uint32_t rate = 22050;
    uint16_t blockAlign = 0;  // 0: channels * bits / 8
    std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768};
    bool oddChunkFirst = false;  // a LIST chunk of odd size (padded) before "fmt "
};

std::vector<uint8_t> MakeWav(const WavSpec& s) {
    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    if (s.oddChunkFirst) {
        PutTag(body, "LIST");
        // The declared size leaves out the padding byte: 3 is stated, 4 are written. A reader that
        // advanced by only 3 would look for "fmt " one byte early.
        Put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});
    }
    PutTag(body, "fmt ");
    Put32(body, 16);
    Put16(body, s.format);
    Put16(body, s.channels);
    Put32(body, s.rate);
    uint16_t align = s.blockAlign ? s.blockAlign : uint16_t(s.channels * s.bits / 8);
    Put32(body, s.rate * align);
    Put16(body, align);
    Put16(body, s.bits);
    PutTag(body, "data");
    Put32(body, uint32_t(s.samples.size() * 2));
    for (int16_t v : s.samples) Put16(body, uint16_t(v));
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    // Counts from "WAVE" on, so it is 8 less than the file's length: 46 of 54 bytes for the
    // default spec.
    Put32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(WavLoader, ReadsMonoAndStereoPcmWithTheirLength) {
    WavSpec mono;
    mono.oddChunkFirst = true;
    std::string error;
    auto clip = ParseWav("Tick", MakeWav(mono), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Name(), "Tick");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Samples(), mono.samples);
    EXPECT_DOUBLE_EQ(clip->Length(), 5.0 / 22050);

    WavSpec stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    // 88200 values over two channels are 44100 frames, one second at this rate.
    stereo.samples.assign(44100 * 2, 7);
    clip = ParseWav("Music", MakeWav(stereo), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Frames(), 44100u);
    EXPECT_DOUBLE_EQ(clip->Length(), 1.0);

    AssetCatalog catalog;
    ASSERT_TRUE(LoadAudioClip("Music", MakeWav(stereo), catalog, &error));
    EXPECT_TRUE(catalog.Find<AudioClip>("Music"));
}

TEST(WavLoader, BadInputGivesANamedErrorAndNoClip) {
    std::vector<uint8_t> good = MakeWav(WavSpec{});
    auto with = [](auto change) {
        WavSpec s;
        change(s);
        return MakeWav(s);
    };
    std::vector<uint8_t> lyingRiff = good;
    lyingRiff.resize(good.size() - 4);  // the data chunk claims 10 bytes, 6 remain
    // Byte 36 is where the format chunk ends: 12 bytes of RIFF header, 8 of chunk header, 16 of
    // format.
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    std::vector<uint8_t> noFormat = good;
    // Offset 12 holds the first chunk's tag. Its size stays intact, so the chunk can still be
    // stepped over to reach the data.
    std::memcpy(noFormat.data() + 12, "junk", 4);
    std::vector<uint8_t> oddData = good;
    oddData[40] = 9;  // data size 9: half a sample

    // Some cases break more than one rule: six channels give a block alignment of 12, which 10
    // data bytes do not fill, yet the channel count must be the error named.
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {{}, "not a RIFF/WAVE file"},
        {{'R', 'I', 'F', 'F'}, "not a RIFF/WAVE file"},
        {std::vector<uint8_t>(64, 0xAB), "not a RIFF/WAVE file"},
        {lyingRiff, "truncated"},
        {noData, "no data chunk"},
        {noFormat, "no format chunk"},
        {oddData, "not a whole number of frames"},
        {with([](WavSpec& s) { s.bits = 8; }), "only 16-bit PCM"},
        {with([](WavSpec& s) { s.format = 3; }), "only 16-bit PCM"},
        {with([](WavSpec& s) { s.channels = 6; }), "channel count 6"},
        {with([](WavSpec& s) { s.channels = 0; }), "channel count 0"},
        {with([](WavSpec& s) { s.rate = 0; }), "bad sample rate"},
        {with([](WavSpec& s) { s.blockAlign = 7; }), "block alignment"},
    };
    for (const auto& [bytes, message] : cases) {
        std::string error;
        AssetCatalog catalog;
        EXPECT_FALSE(LoadAudioClip("Broken", bytes, catalog, &error)) << message;
        EXPECT_THAT(error, HasSubstr(message));
        EXPECT_THAT(error, HasSubstr("\"Broken\""));
        EXPECT_FALSE(catalog.Find<AudioClip>("Broken"));
    }
}

// Every prefix of a valid file either parses (never here: the data would be short) or fails cleanly.
TEST(WavLoader, EveryTruncationFailsCleanly) {
    std::vector<uint8_t> good = MakeWav(WavSpec{});
    for (size_t n = 0; n < good.size(); ++n) {
        // Fresh for each cut, so a text left by an earlier failure cannot satisfy the check below.
        std::string error;
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
        EXPECT_FALSE(ParseWav("Cut", cut, &error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
}

}  // namespace
}  // namespace kv::test
