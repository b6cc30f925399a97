// Ogg Vorbis clips as the game stores them: the length is known from the headers at load time and
// matches what decoding gives, and a damaged or cut file is refused (or, damaged inside its audio,
// decodes short) without ever reading past its bytes.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/OggVorbis.h"
#include "tools/artgen/Clip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using ::testing::HasSubstr;

namespace kv::test {
namespace {

std::vector<uint8_t> EncodeTone(int rate, size_t frames, int channels) {
    artgen::Clip clip(rate, double(frames) / rate, false, channels);
    for (size_t f = 0; f < clip.Frames(); ++f)
        for (int c = 0; c < channels; ++c) clip.At(f, c) = 0.5f * std::sin(float(f) * (0.05f + 0.02f * float(c)));
    return clip.EncodeVorbis(0.4f);
}

struct Page {
    size_t start, body, end;  // byte offsets: the page, its body, the next page
};

std::vector<Page> Pages(const std::vector<uint8_t>& b) {
    std::vector<Page> pages;
    for (size_t at = 0; at + 27 <= b.size();) {
        size_t segments = b[at + 26], body = 0;
        for (size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
        pages.push_back({at, at + 27 + segments, at + 27 + segments + body});
        at = pages.back().end;
    }
    return pages;
}

TEST(OggVorbisClip, KnowsItsLengthFromTheHeadersAndDecodesToIt) {
    struct Case {
        int rate;
        size_t frames;
        int channels;
    };
    for (const Case& c : {Case{22050, 12345, 1}, Case{44100, 44100, 2}, Case{22050, 100, 1}}) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames, " + std::to_string(c.channels) + " channels");
        std::vector<uint8_t> bytes = EncodeTone(c.rate, c.frames, c.channels);
        AssetCatalog catalog;
        std::string error;
        ASSERT_TRUE(LoadAudioClip("Tone", bytes, catalog, &error)) << error;
        const AudioClip* clip = catalog.Find<AudioClip>("Tone");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        EXPECT_EQ(clip->Frames(), c.frames);
        EXPECT_DOUBLE_EQ(clip->Length(), double(c.frames) / c.rate);
        EXPECT_EQ(clip->Encoded(), bytes);

        const std::vector<int16_t>& pcm = clip->Samples();
        ASSERT_EQ(pcm.size(), c.frames * size_t(c.channels));
        double error2 = 0, signal2 = 0;
        for (size_t f = 0; f < c.frames; ++f)
            for (int ch = 0; ch < c.channels; ++ch) {
                double want = 0.5 * std::sin(double(f) * (0.05 + 0.02 * ch));
                double got = pcm[f * size_t(c.channels) + size_t(ch)] / 32768.0;
                error2 += (got - want) * (got - want);
                signal2 += want * want;
            }
        EXPECT_LT(std::sqrt(error2 / signal2), 0.1) << "the decoded tone is not the encoded one";
    }
}

TEST(OggVorbisClip, BadStreamsGiveANamedErrorAndNoClip) {
    const std::vector<uint8_t> good = EncodeTone(22050, 4000, 1);
    std::vector<size_t> pages;
    for (const Page& p : Pages(good)) pages.push_back(p.start);
    ASSERT_GE(pages.size(), 3u);
    auto with = [&](auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        return b;
    };
    const size_t id = pages[0] + 28;  // the identification header (one segment on the first page)
    const size_t last = pages.back();
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {{'O', 'g', 'g', 'S'}, "truncated"},
        {with([&](auto& b) { b[4] = 1; }), "unknown Ogg version"},
        {with([&](auto& b) { b[id + 1] = 'x'; }), "not a Vorbis stream"},
        {with([&](auto& b) { b[id + 11] = 3; }), "unsupported channel count 3"},
        {with([&](auto& b) { std::memset(&b[id + 12], 0, 4); }), "bad sample rate"},
        {with([&](auto& b) { b[pages[1] + 14] ^= 1; }), "more than one logical stream"},
        {with([&](auto& b) { b[last + 5] &= ~4; }), "no last page"},
        {with([&](auto& b) { b[last + 13] = 0x10; }), "implausible length"},
        {with([&](auto& b) { b[pages[1] + 2] = 'X'; }), "no Ogg page at byte"},
    };
    for (const auto& [bytes, message] : cases) {
        AssetCatalog catalog;
        std::string error;
        EXPECT_FALSE(LoadAudioClip("Broken", bytes, catalog, &error)) << message;
        EXPECT_THAT(error, HasSubstr(message));
        EXPECT_THAT(error, HasSubstr("\"Broken\""));
        EXPECT_FALSE(catalog.Find<AudioClip>("Broken"));
    }
}

// Every prefix of a valid stream lacks its last page: it fails cleanly, whatever the cut.
TEST(OggVorbisClip, EveryTruncationFailsCleanly) {
    const std::vector<uint8_t> good = EncodeTone(22050, 3000, 1);
    for (size_t n = 0; n < good.size(); ++n) {
        std::string error;
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
        EXPECT_FALSE(ParseOggVorbis("Cut", cut, &error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
}

// Damage inside the audio packets passes the header walk; decoding then gives what it can, never
// more than the clip's length, and the mixer plays silence where samples are missing.
TEST(OggVorbisClip, DamagedAudioDecodesWithinTheClipAndMixesSafely) {
    const std::vector<uint8_t> good = EncodeTone(22050, 22050, 1);
    const std::vector<Page> pages = Pages(good);
    ASSERT_GE(pages.size(), 3u);
    for (int pattern = 0; pattern < 4; ++pattern) {
        SCOPED_TRACE(pattern);
        std::vector<uint8_t> bytes = good;
        for (size_t p = 2; p < pages.size(); ++p)  // the audio pages' bodies only
            for (size_t i = pages[p].body + size_t(pattern); i < pages[p].end; i += 37 + size_t(pattern) * 11)
                bytes[i] ^= uint8_t(0x5a + pattern);
        std::string error;
        auto clip = ParseOggVorbis("Damaged", bytes, &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_LE(clip->Samples().size(), clip->Frames());
        AudioMixer mixer;
        VoiceFrame voice;
        voice.id = 1;
        voice.clip = clip.get();
        voice.loop = true;
        mixer.Submit({&voice, 1}, 1);
        std::vector<float> out(2 * 4096);
        for (int block = 0; block < 8; ++block) mixer.Mix(out.data(), 4096);
        for (float s : out) ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f);
    }
}

}  // namespace
}  // namespace kv::test
