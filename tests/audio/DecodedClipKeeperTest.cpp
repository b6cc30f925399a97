#include "engine/audio/AudioClip.h"
#include "engine/audio/DecodedClipKeeper.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kv {
namespace {

TEST(DecodedClipKeeper, MusicIsLongAndSoundsAreNot) {
    const struct {
        double seconds;
        bool isLong;
    } cases[] = {{0.2, false}, {4.0, false}, {DecodedClipKeeper::kLongSeconds, false}, {4.6, true}, {48.0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(DecodedClipKeeper::IsLong(*AudioClip::Silent("clip", c.seconds, 22050)), c.isLong)
            << c.seconds << " s";
}

// Runs `submits` submits, with a voice on `voiced` in each; returns every clip dropped.
std::vector<uint32_t> Submits(DecodedClipKeeper& keeper, int submits, const AudioClip* voiced) {
    std::vector<uint32_t> dropped;
    for (int i = 0; i < submits; ++i) {
        if (voiced) keeper.Used(*voiced);
        for (uint32_t id : keeper.EndSubmit()) dropped.push_back(id);
    }
    return dropped;
}

TEST(DecodedClipKeeper, ALongClipIsDroppedOnceNoVoiceHasBeenOnItForItsIdleTime) {
    constexpr int kIdle = DecodedClipKeeper::kIdleSubmits;
    std::unique_ptr<AudioClip> music = AudioClip::Silent("music", 48, 22050);
    std::unique_ptr<AudioClip> sound = AudioClip::Silent("sound", 1, 22050);
    DecodedClipKeeper keeper;
    // A short sound is never dropped, however long it is left.
    EXPECT_TRUE(Submits(keeper, 1, sound.get()).empty());
    EXPECT_TRUE(Submits(keeper, kIdle * 2, nullptr).empty());
    // Playing, or paused with its voice kept, for longer than the idle time: kept.
    EXPECT_TRUE(Submits(keeper, kIdle * 2, music.get()).empty());
    // Its voice ended: dropped with the idle time's last submit, and only once.
    EXPECT_TRUE(Submits(keeper, kIdle - 1, nullptr).empty());
    EXPECT_EQ(Submits(keeper, 1, nullptr), std::vector<uint32_t>{music->Id()});
    EXPECT_TRUE(Submits(keeper, kIdle * 2, nullptr).empty());
    // Played again (so decoded again by the back end), it is kept again, and a play before the idle
    // time has run out starts the count afresh.
    EXPECT_TRUE(Submits(keeper, 1, music.get()).empty());
    EXPECT_TRUE(Submits(keeper, kIdle - 1, nullptr).empty());
    EXPECT_TRUE(Submits(keeper, 1, music.get()).empty());
    EXPECT_TRUE(Submits(keeper, kIdle - 1, nullptr).empty());
    EXPECT_EQ(Submits(keeper, 1, nullptr), std::vector<uint32_t>{music->Id()});
}

}  // namespace
}  // namespace kv
