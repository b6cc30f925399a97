/*
 * Runs keyframe animators and video players in a headless runtime and checks their state after
 * counted ticks of 1/60 s. Each test loads a JSON scene into a TimelineWorld, fetches a component
 * by object path, hooks listeners onto its events and then alternates control calls with Frames.
 * Nothing depends on real time, so every expected value follows from the number of ticks. The
 * video tests put named textures into the catalogue before they load the scene that refers to
 * them.
 */
#include "tests/timeline/TimelineFixture.h"

#include "engine/render/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

// Popup's track names no object and moves Popup itself, while Spinner's track names its child by
// path. The popup overshoots to 1.1 at 0.25 s (tick 15) and settles at 1 at 0.5 s (tick 30). The
// blade turns 90 degrees in each one-second round.
const char* kAnimated = R"({"name": "S", "objects": [
  {"name": "Popup", "components": [{"type": "KeyframeAnimator", "playOnAwake": false, "tracks": [
    {"scale": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [1.1, 1.1, 1.1]},
               {"time": 0.5, "value": [1, 1, 1]}]}]}]},
  {"name": "Spinner", "components": [{"type": "KeyframeAnimator", "loop": true, "tracks": [
    {"object": "Spinner/Blade", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 90]}]}]}],
   "children": [{"name": "Blade"}]}
]})";

TEST(KeyframeAnimator, OneShotEndsOnItsLastKeyWithOneFinishedEvent) {
    TimelineWorld w;
    ASSERT_TRUE(w.Load(kAnimated));
    auto* popup = w.Get<KeyframeAnimator>("Popup");
    int finished = 0;
    popup->finished.AddListener([&] { ++finished; });
    popup->Play();
    // Play applies the key at time 0 inside the call, before any tick, so the popup is already at
    // scale 0 here.
    EXPECT_EQ(w.Find("Popup")->GetTransform().LocalScale(), (Vec3{0}));
    w.Frames(15);
    EXPECT_NEAR(w.Find("Popup")->GetTransform().LocalScale().x, 1.1f, 1e-5);
    // 15 + 14 = 29 ticks stand at 0.483 s, just short of the last key at 0.5 s, so the next tick
    // alone must end the animation.
    w.Frames(14);
    EXPECT_TRUE(popup->IsPlaying());
    EXPECT_EQ(finished, 0);
    w.Frames(1);
    EXPECT_FALSE(popup->IsPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(w.Find("Popup")->GetTransform().LocalScale(), (Vec3{1}));
    // Ticking on past the end shows that the event isn't raised again and that the animator
    // doesn't restart by itself.
    w.Frames(20);
    EXPECT_EQ(finished, 1);
    popup->Play();  // restarts from 0
    EXPECT_EQ(w.Find("Popup")->GetTransform().LocalScale(), (Vec3{0}));
}

TEST(KeyframeAnimator, LoopWrapsAndNeverFinishes) {
    TimelineWorld w;
    ASSERT_TRUE(w.Load(kAnimated));
    auto* spinner = w.Get<KeyframeAnimator>("Spinner");
    int finished = 0;
    spinner->finished.AddListener([&] { ++finished; });
    EXPECT_TRUE(spinner->IsPlaying()) << "plays on awake";
    // 330 ticks are 5.5 s: five whole rounds of 1 s and half of a sixth. Time() is therefore the
    // wrapped 0.5, and the blade stands at 45 of its 90 degrees.
    w.Frames(60 * 5 + 30);
    EXPECT_TRUE(spinner->IsPlaying());
    EXPECT_EQ(finished, 0);
    EXPECT_NEAR(spinner->Time(), 0.5, 1e-4);
    EXPECT_NEAR(w.Find("Spinner/Blade")->GetTransform().LocalEulerAngles().z, 45.0f, 0.05f);
}

// Four pictures at 10 per second make 0.4 s, so each picture lasts 6 ticks and a whole run 24.
// Empty has no frames and so can never become ready.
const char* kVideo = R"({"name": "S", "objects": [
  {"name": "Screen", "components": [{"type": "VideoPlayer", "playOnAwake": false, "frameRate": 10,
                                      "frames": ["F0", "F1", "F2", "F3"]}]},
  {"name": "Empty", "components": [{"type": "VideoPlayer", "playOnAwake": false}]}
]})";

// The scene refers to textures by name, so SetName comes before the catalogue takes over
// ownership.
void AddTextures(TimelineWorld& w, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        auto t = std::make_unique<Texture>();
        t->SetName(name);
        w.catalog.Add(std::move(t));
    }
}

// Checks for a missing output texture first, so it can also be called before the video is
// prepared.
std::string Shown(const VideoPlayer* video) { return video->OutputTexture() ? video->OutputTexture()->Name() : ""; }

// The shape of an interface video: prepare, and start playback from the prepared event.
TEST(VideoPlayer, PreparesAfterOneFrameThenPlaysItsFramesAndLoops) {
    TimelineWorld w;
    AddTextures(w, {"F0", "F1", "F2", "F3"});
    ASSERT_TRUE(w.Load(kVideo));
    auto* video = w.Get<VideoPlayer>("Screen");
    // Both events go into one list, so the checks cover their order as well as their number.
    std::vector<std::string> seen;
    video->prepareCompleted.AddListener([&] {
        // The picture is noted before Play is called, which proves that the first frame is already
        // on show when the event arrives.
        seen.push_back("prepared " + Shown(video));
        video->Play();
    });
    video->loopPointReached.AddListener([&] { seen.push_back("end"); });
    video->Prepare();
    // Prepare doesn't finish within the call; the player becomes ready in the next tick.
    EXPECT_FALSE(video->IsPrepared());
    EXPECT_EQ(Shown(video), "");
    // This tick finishes the preparation, and the listener starts playback from inside it. The
    // clock still stands at 0 afterwards, so the tick counts below start from here.
    w.Frames(1);
    EXPECT_TRUE(video->IsPrepared());
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_THAT(seen, ElementsAre("prepared F0"));
    EXPECT_DOUBLE_EQ(video->Length(), 0.4);
    w.Frames(6);  // 0.1 s
    EXPECT_EQ(Shown(video), "F1");
    w.Frames(17);  // 0.383 s
    EXPECT_EQ(Shown(video), "F3");
    w.Frames(1);  // 0.4 s: the end; not looping, it stays on the last picture
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_EQ(Shown(video), "F3");
    EXPECT_THAT(seen, ElementsAre("prepared F0", "end"));

    video->Play();  // after a natural end, Play starts over
    EXPECT_TRUE(video->IsPlaying());
    // 7 ticks are 0.117 s, inside F1's span of 0.1 to 0.2 s. The 24 that follow make 31, well past
    // the 24 ticks of a whole run.
    w.Frames(7);
    EXPECT_EQ(Shown(video), "F1");
    w.Frames(24);
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_THAT(seen, ElementsAre("prepared F0", "end", "end"));
    // Drops the second "end", so that the one from the looping run below brings the list back to
    // the same three entries.
    seen.pop_back();

    video->Stop();
    video->isLooping = true;
    video->Play();
    w.Frames(24 + 12);  // 0.6 s: once round and 0.2 s in
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_EQ(Shown(video), "F2");
    // Passing the loop point raises the same event as a natural end. Play after Stop brings no
    // second prepared event.
    EXPECT_THAT(seen, ElementsAre("prepared F0", "end", "end"));
}

TEST(VideoPlayer, PlayOnAwakePreparesFirstAndNothingToShowNeverPrepares) {
    TimelineWorld w;
    AddTextures(w, {"Poster"});
    ASSERT_TRUE(w.Load(R"({"name": "S", "objects": [
      {"name": "Still", "components": [{"type": "VideoPlayer", "frames": ["Poster"], "frameRate": 1}]}]})"));
    auto* still = w.Get<VideoPlayer>("Still");
    EXPECT_FALSE(still->IsPrepared());
    w.Frames(1);
    EXPECT_TRUE(still->IsPrepared());
    // One picture at 1 per second lasts 60 ticks, so playback is still running after the first.
    EXPECT_TRUE(still->IsPlaying());
    EXPECT_EQ(Shown(still), "Poster");

    TimelineWorld empty;
    AddTextures(empty, {"F0", "F1", "F2", "F3"});
    ASSERT_TRUE(empty.Load(kVideo));
    auto* none = empty.Get<VideoPlayer>("Empty");
    int prepared = 0;
    none->prepareCompleted.AddListener([&] { ++prepared; });
    // Neither call may lead to playback without frames, and the five ticks give a late event the
    // chance to show up.
    none->Prepare();
    none->Play();
    empty.Frames(5);
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(none->IsPrepared());
    EXPECT_FALSE(none->IsPlaying());
}

}  // namespace
}  // namespace kv::test
