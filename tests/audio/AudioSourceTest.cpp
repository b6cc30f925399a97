/*
 * Checks when an AudioSource counts as playing and where it is in its clip, with time moved by
 * hand in frames of 1/60 s. A source has one clip of its own, which Time follows, and any number
 * of overlapping one-shots; IsPlaying covers both. Tests start silent clips of known length, tick
 * a counted number of frames and look just before and just after the expected end. Other tests
 * cover pausing, disabling, scene loading and the listener told of each start.
 */
#include "tests/audio/AudioFixture.h"

#include "engine/core/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

// Plays its source's clip from inside the frame loop, in its first Update.
class PlayInUpdate : public Component {
public:
    static void Describe(Fields<PlayInUpdate>&) {}
    void Update() override {
        // Play starts from 0 again, so calling it in every Update would keep the clip from ever
        // ending.
        if (done_) return;
        done_ = true;
        GetComponent<AudioSource>()->Play();
    }

private:
    bool done_ = false;
};

// A clip and the frame it must end in: length / pitch * 60. One second at pitch 1.5 gives 40.
struct EndCase {
    double length;
    float pitch;
    int frames;  // unscaled frames of 1/60 s after which the clip has ended
};

class ClipEnd : public ::testing::TestWithParam<EndCase> {};

// The clip ends in exactly the frame whose elapsed unscaled time reaches length / pitch, whether it
// was started between frames or from a component's Update.
TEST_P(ClipEnd, IsPlayingTurnsFalseExactlyAtLengthOverPitch) {
    const EndCase c = GetParam();
    // Both ways of starting must give the same count, although a Play in Update falls in the
    // middle of a frame.
    for (bool fromUpdate : {false, true}) {
        SCOPED_TRACE(fromUpdate ? "started in Update" : "started between frames");
        AudioWorld w;
        AudioSource* s = w.Source();
        s->clip = w.Clip("Clip", c.length);
        s->pitch = c.pitch;
        if (fromUpdate) {
            s->Object().AddComponent<PlayInUpdate>();
            w.Frames(1);  // Play happens in this frame; elapsed time counts from its end
        } else {
            s->Play();
        }
        ASSERT_TRUE(s->IsPlaying());
        w.Frames(c.frames - 1);
        EXPECT_TRUE(s->IsPlaying()) << "one frame before the end";
        // Time is measured in the clip, not on the clock, so it runs at the pitch: 14 frames at
        // pitch 2 read 0.467 s.
        EXPECT_NEAR(s->Time(), (c.frames - 1) * AudioWorld::kFrame * c.pitch, 1e-5);
        w.Frames(1);
        EXPECT_FALSE(s->IsPlaying()) << "at the end";
        // A clip that has ended reads 0, not its length.
        EXPECT_EQ(s->Time(), 0.0f);
    }
}

// Every row ends on a whole frame, where an error in adding up frame times would shift the end by
// one: 0.1 s at pitch 3 is exactly 2 frames.
INSTANTIATE_TEST_SUITE_P(LengthTimesPitch, ClipEnd,
                         ::testing::Values(EndCase{0.5, 1, 30}, EndCase{0.5, 2, 15}, EndCase{0.5, 0.5f, 60},
                                           EndCase{1.0, 1, 60}, EndCase{1.0, 1.5f, 40}, EndCase{0.25, 1, 15},
                                           EndCase{0.1, 3, 2}));

TEST(AudioSource, LoopNeverEndsAndWrapsItsTime) {
    AudioWorld w;
    AudioSource* s = w.Source();
    s->clip = w.Clip("Loop", 0.25);
    s->loop = true;
    s->Play();
    w.Frames(600);  // 10 s: forty times round
    EXPECT_TRUE(s->IsPlaying());
    // After whole rounds rounding may leave the time just above 0 or just below 0.25, so only the
    // range is checked here.
    EXPECT_GE(s->Time(), 0.0f);
    EXPECT_LT(s->Time(), 0.25f);
    w.Frames(5);
    EXPECT_NEAR(s->Time(), 5 * AudioWorld::kFrame, 1e-4);
    // Turning the loop off lets the current round finish.
    s->loop = false;
    // A round is 15 frames and 5 have gone, so 10 finish it.
    w.Frames(10);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioSource, OneShotsOverlapWithoutTouchingTheOwnClip) {
    AudioWorld w;
    AudioSource* s = w.Source();
    AudioClip* music = w.Clip("Music", 2.0);
    AudioClip* blip = w.Clip("Blip", 0.25);
    s->clip = music;
    s->Play();
    w.Frames(6);
    s->PlayOneShot(blip, 0.5f);
    w.Frames(3);
    s->PlayOneShot(blip);
    EXPECT_EQ(s->OneShotCount(), 2u);
    EXPECT_EQ(s->clip, music);
    EXPECT_NEAR(s->Time(), 9 * AudioWorld::kFrame, 1e-5) << "time follows the own clip only";
    // The blips started at frames 6 and 9 and last 15 frames, so at frame 21 the first has just
    // ended and the second has 3 to go.
    w.Frames(12);  // the first blip (15 frames) is over, the second is not
    EXPECT_EQ(s->OneShotCount(), 1u);
    w.Frames(3);
    EXPECT_EQ(s->OneShotCount(), 0u);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 24 * AudioWorld::kFrame, 1e-5);
}

TEST(AudioSource, OneShotAloneCountsAsPlayingAndStopCutsItOff) {
    AudioWorld w;
    AudioSource* s = w.Source();
    s->PlayOneShot(w.Clip("Scare", 1.0));
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->clip, nullptr);
    // With no clip of its own the source has no position to report, even while the one-shot
    // sounds.
    EXPECT_EQ(s->Time(), 0.0f);
    w.Frames(10);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->OneShotCount(), 0u);
    // Missing clips play nothing.
    s->PlayOneShot(nullptr);
    // The source still has no clip, so this has nothing to start and must not fail.
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioSource, PauseKeepsPositionOfEveryVoiceAndStopResets) {
    AudioWorld w;
    AudioSource* s = w.Source();
    s->clip = w.Clip("Clip", 1.0);
    s->Play();
    s->PlayOneShot(w.Clip("Blip", 0.5));
    w.Frames(12);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    // Longer than both clips, so either would have ended if the pause had let it run on.
    w.Frames(100);
    EXPECT_NEAR(s->Time(), 12 * AudioWorld::kFrame, 1e-5);
    EXPECT_EQ(s->OneShotCount(), 1u) << "a paused one-shot does not run out";
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    w.Frames(18);  // the one-shot has now sounded 30 frames = 0.5 s
    EXPECT_EQ(s->OneShotCount(), 0u);
    // 12 + 18 + 29 = 59 of the clip's 60 frames; the next one ends it.
    w.Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    w.Frames(1);
    EXPECT_FALSE(s->IsPlaying()) << "1 s of unpaused play in all";

    s->Play();
    w.Frames(20);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);
    s->UnPause();
    EXPECT_FALSE(s->IsPlaying()) << "nothing to resume after Stop";
    s->Play();
    w.Frames(1);
    EXPECT_NEAR(s->Time(), AudioWorld::kFrame, 1e-6) << "Play starts from 0 again";
}

// Playback follows unscaled time: with game time stopped, a 0.5 s clip still ends after 30 frames.
TEST(AudioSource, TimeScaleZeroDoesNotPauseSound) {
    AudioWorld w;
    AudioSource* s = w.Source();
    s->clip = w.Clip("Clip", 0.5);
    s->Play();
    Time::SetTimeScale(0);
    w.Frames(30);
    // The time scale is global, so it is put back before the check and does not leak into other
    // tests.
    Time::SetTimeScale(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioSource, DisablingStopsAndPlayOnAwakePlaysOnEveryActivation) {
    AudioWorld w;
    AudioSource* s = w.Source();
    s->clip = w.Clip("Clip", 1.0);
    s->playOnAwake = true;
    // The source was already active when playOnAwake was set, so it takes a new activation to
    // start the clip.
    s->Object().SetActive(false);
    s->Object().SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    w.Frames(10);
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsPlaying());
    s->PlayOneShot(s->clip);
    EXPECT_FALSE(s->IsPlaying()) << "a disabled source plays nothing";
    s->SetEnabled(true);
    EXPECT_TRUE(s->IsPlaying());
    // Enabling starts the clip from the beginning. The 10 frames played earlier are forgotten.
    EXPECT_EQ(s->Time(), 0.0f);
}

TEST(AudioSource, AllActiveListsOnlyActiveEnabledSources) {
    AudioWorld w;
    AudioSource* a = w.Source("A");
    AudioSource* b = w.Source("B");
    AudioSource* c = w.Source("C");
    b->Object().SetActive(false);
    // Here the object stays active and just the component is off, which is enough to leave it out
    // of the list.
    c->SetEnabled(false);
    EXPECT_THAT(AudioSource::AllActive(), ElementsAre(a));
    b->Object().SetActive(true);
    EXPECT_THAT(AudioSource::AllActive(), ElementsAre(a, b));
}

// The pause menu's rule: pause what plays, later resume everything active; only the paused voices
// move on from where they were.
TEST(AudioSource, PausingAllActiveAndResumingKeepsEachSourcesState) {
    AudioWorld w;
    AudioSource* music = w.Source("Music");
    AudioSource* pausedBefore = w.Source("Paused before");
    AudioSource* idle = w.Source("Idle");
    music->clip = w.Clip("M", 3.0);
    music->loop = true;
    pausedBefore->clip = w.Clip("P", 3.0);
    music->Play();
    pausedBefore->Play();
    w.Frames(6);
    pausedBefore->Pause();
    for (AudioSource* s : AudioSource::AllActive())
        if (s->IsPlaying()) s->Pause();
    w.Frames(60);
    // UnPause goes to every active source, whoever paused it. The one paused earlier therefore
    // resumes too, while the idle one has nothing to resume.
    for (AudioSource* s : AudioSource::AllActive()) s->UnPause();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(pausedBefore->IsPlaying());
    EXPECT_FALSE(idle->IsPlaying());
    // The 60 frames spent paused do not count.
    EXPECT_NEAR(music->Time(), 6 * AudioWorld::kFrame, 1e-5);
}

TEST(AudioSource, ClipStartedListenerSeesPlaysAndOneShots) {
    AudioWorld w;
    std::vector<std::string> seen;
    // The listener is held outside the world and captures a local by reference; the world's
    // destructor removes it, so it does not carry over to the next test.
    AudioSystem::SetClipStartedListener(
        [&](const AudioSource* s, const AudioClip& c) { seen.push_back(s->Object().Path() + " " + c.Name()); });
    AudioSource* s = w.Source("Room/Radio");
    s->clip = w.Clip("Static", 1.0);
    s->Play();
    s->PlayOneShot(w.Clip("Beep", 0.1));
    AudioSource::PlayClipAtPoint(w.Clip("Glass", 0.2), Vec3{1, 2, 3});
    // No frame has run, so each call must have reported its start at once. The last name is that
    // of the object PlayClipAtPoint creates.
    EXPECT_THAT(seen, ElementsAre("Room/Radio Static", "Room/Radio Beep", "One shot audio Glass"));
}

TEST(AudioSource, PlayClipAtPointRemovesItsObjectWhenTheClipEnds) {
    AudioWorld w;
    AudioSource::PlayClipAtPoint(w.Clip("Glass", 0.25), Vec3{4, 0, 0}, 0.5f);
    // A reference that turns false when its object is destroyed, so it can still be tested after
    // the clip has ended.
    ObjectRef temp = SceneObject::Find("One shot audio");
    ASSERT_TRUE(temp);
    auto* s = temp->GetComponent<AudioSource>();
    EXPECT_EQ(s->spatialBlend, 1.0f);
    EXPECT_EQ(temp->GetTransform().Position(), (Vec3{4, 0, 0}));
    // The clip lasts 15 frames: the object is still there after 14 and gone after one more.
    w.Frames(14);
    EXPECT_TRUE(temp);
    w.Frames(1);
    EXPECT_FALSE(temp);
}

TEST(AudioSource, SceneDataSetsFieldsAndPlaysOnAwake) {
    AudioWorld w(R"({"name": "S", "objects": [
      {"name": "Audio Source", "components": [
        {"type": "AudioSource", "clip": "Menu Music", "loop": true, "volume": 0.7, "spatialBlend": 1,
         "minDistance": 2, "maxDistance": 20}]},
      {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "Menu Music", "playOnAwake": false}]}
    ]})",
                 false);
    // The scene finds clips by name in the catalog, so this one has to exist before the load.
    w.Clip("Menu Music", 2.0);
    ASSERT_TRUE(w.runtime.LoadSceneNow("S"));
    auto* music = SceneObject::Find("Audio Source")->GetComponent<AudioSource>();
    auto* quiet = SceneObject::Find("Quiet")->GetComponent<AudioSource>();
    // The data does not mention playOnAwake for this source, so it is on by default.
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.7f);
    EXPECT_FLOAT_EQ(music->minDistance, 2);
    EXPECT_FLOAT_EQ(music->maxDistance, 20);
}

}  // namespace
}  // namespace kv::test
