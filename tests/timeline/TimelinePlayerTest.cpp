/*
 * Checks how a TimelinePlayer switches objects, starts and cuts sounds and moves transforms as its
 * sequence runs, and what it puts back at the end. Each test loads a small JSON scene, starts the
 * player with Play or by having its object active, then ticks a counted number of 1/60 s frames,
 * so frame k after the start stands at k/60 s. Expectations sit on the last frame before a
 * boundary and on the boundary frame itself. IntroTest shares one sequence among its tests and
 * counts the stopped notifications.
 */
#include "tests/timeline/TimelineFixture.h"

#include "engine/core/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

// A one-second sequence in the shape of the intro: a logo on at start, a word shown once and
// flickering, a background over the whole length, a tick with each showing, a noise loop cut off,
// and one cue on a positional source.
const char* kIntro = R"({"name": "S", "objects": [
  {"name": "Canvas", "children": [
    {"name": "LOGO"},
    {"name": "WORD", "active": false},
    {"name": "BG", "active": false}
  ]},
  {"name": "Speaker", "components": [{"type": "AudioSource", "playOnAwake": false, "spatialBlend": 1}]},
  {"name": "INTRO TIMELINE", "components": [{"type": "TimelinePlayer", "playOnAwake": false, "tracks": {
    "duration": 1,
    "activations": [
      {"object": "Canvas/LOGO", "start": 0, "end": 0.25},
      {"object": "Canvas/WORD", "start": 0.5, "end": 0.6},
      {"object": "Canvas/WORD", "start": 0.75, "end": 0.8},
      {"object": "Canvas/BG", "start": 0, "end": 1}
    ],
    "audio": [
      {"clip": "Tick", "time": 0.5},
      {"clip": "Tick", "time": 0.75},
      {"clip": "Noise", "time": 0, "end": 0.5, "loop": true, "volume": 0.133},
      {"clip": "Door", "time": 0.25, "source": "Speaker"}
    ]}}]}
]})";

// Loads the intro scene afresh for each test. The clips go into the catalog before the scene whose
// cues name them, and the stopped listener is added before any test calls Play, so stops counts
// from the first run.
struct IntroTest : ::testing::Test {
    void SetUp() override {
        w.Clip("Tick", 0.1);
        w.Clip("Noise", 0.2);
        w.Clip("Door", 2.0);
        ASSERT_TRUE(w.Load(kIntro));
        player = w.Get<TimelinePlayer>("INTRO TIMELINE");
        ASSERT_TRUE(player);
        player->stopped.AddListener([this] { ++stops; });
    }
    // One digit each for LOGO, WORD and BG, in that order, so "101" means that the logo and the
    // background are on and the word is off. It reads each object's own flag, not that of its
    // parents.
    std::string States() {
        std::string s;
        for (const char* path : {"Canvas/LOGO", "Canvas/WORD", "Canvas/BG"})
            s += w.Find(path)->ActiveSelf() ? '1' : '0';
        return s;
    }
    TimelineWorld w;
    TimelinePlayer* player = nullptr;
    int stops = 0;
};

TEST_F(IntroTest, ActivationSpansSwitchExactlyAtTheirBoundaries) {
    EXPECT_EQ(States(), "100") << "before play: as authored";
    EXPECT_FALSE(player->IsPlaying()) << "playOnAwake off";
    w.Frames(3);
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    EXPECT_EQ(States(), "101") << "time 0 applies at once";
    // Frame k after Play stands at k/60 s; a span covers start <= t < end.
    const std::pair<int, const char*> expected[] = {
        {14, "101"}, {15, "001"},  // logo off at 0.25
        {29, "001"}, {30, "011"},  // word on at 0.5
        {35, "011"}, {36, "001"},  // off at 0.6
        {44, "001"}, {45, "011"},  // flicker at 0.75
        {47, "011"}, {48, "001"},  // off at 0.8
        {59, "001"},
    };
    // The table holds frames counted from Play, while Frames takes a number of ticks, so each row
    // advances by the difference: from 14 to 15 is one tick, 0.233 s to 0.25 s. Rows must stay in
    // ascending order, since a negative count ticks nothing.
    int frame = 0;
    for (auto [at, states] : expected) {
        w.Frames(at - frame);
        frame = at;
        EXPECT_EQ(States(), states) << "frame " << at;
    }
    EXPECT_EQ(stops, 0);
    w.Frames(1);  // t = 1: the end, no hold: back to the state before Play
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(States(), "100");
    w.Frames(30);
    EXPECT_EQ(stops, 1) << "the notification comes once";
}

TEST_F(IntroTest, AudioCuesFireOnceEachAndLoopsAreCutAtTheirEnd) {
    player->Play();
    // A cue at time 0 starts inside Play, before any tick. The path is the player's own because
    // this cue names no source, unlike the door cue, which plays from Speaker.
    EXPECT_THAT(w.started, ElementsAre("INTRO TIMELINE Noise"));
    w.Frames(60);
    // The noise clip lasts 0.2 s and loops until 0.5 s, yet it is logged once: repeats of a loop
    // are not new starts. The rest follow in order of time, 0.25, 0.5 and 0.75 s, not in the order
    // of the JSON.
    EXPECT_THAT(w.started,
                ElementsAre("INTRO TIMELINE Noise", "Speaker Door", "INTRO TIMELINE Tick", "INTRO TIMELINE Tick"));
    EXPECT_EQ(stops, 1);
    // The noise loop was cut at 0.5 s, the positional door sound at the stop.
    for (AudioSource* s : AudioSource::AllActive()) EXPECT_FALSE(s->IsPlaying()) << s->Object().Path();
}

TEST_F(IntroTest, NoiseLoopStopsAtItsEndWhileTheSequenceRuns) {
    player->Play();
    AudioSource* noise = nullptr;
    // The scene gives the player's object no AudioSource, so those found here come from the
    // player's cues. There can be several, hence the search by clip name.
    for (AudioSource* s : player->Object().GetComponents<AudioSource>())
        if (s->clip && s->clip->Name() == "Noise") noise = s;
    ASSERT_TRUE(noise);
    EXPECT_FLOAT_EQ(noise->volume, 0.133f);
    EXPECT_EQ(noise->spatialBlend, 0.0f);
    // Frame 29 is 0.483 s, more than two lengths of the clip, so only looping keeps it sounding.
    // Frame 30 is the cue's end at 0.5 s, halfway through the sequence, so the cut comes from the
    // cue and not from the stop.
    w.Frames(29);
    EXPECT_TRUE(noise->IsPlaying()) << "looped past its 0.2 s length";
    w.Frames(1);
    EXPECT_FALSE(noise->IsPlaying());
}

TEST_F(IntroTest, StopEarlyNotifiesOnceRevertsAndPlayStartsOver) {
    player->Play();
    // 31 frames is 0.517 s: the word is showing, and the two-second door sound begun at 0.25 s is
    // still running, so Stop has both states and sound to undo.
    w.Frames(31);
    EXPECT_EQ(States(), "011");
    player->Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(States(), "100");
    EXPECT_FALSE(w.Get<AudioSource>("Speaker")->IsPlaying()) << "the sequence's sounds end with it";
    player->Stop();
    EXPECT_EQ(stops, 1) << "stopping a stopped player says nothing";
    w.Frames(60);
    EXPECT_EQ(stops, 1);

    // The first run logged three starts before the early stop: noise, door and one tick. Without
    // clearing them the count below would be seven instead of four.
    w.started.clear();
    player->Play();
    EXPECT_EQ(player->Time(), 0.0);
    w.Frames(60);
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(w.started.size(), 4u) << "every cue again on a new play";
}

TEST_F(IntroTest, PauseFreezesScaledTimeUnlessUnscaled) {
    player->Play();
    w.Frames(10);
    // With a scale of 0 the 120 ticks add nothing, so the time stays at 10/60 s while the player
    // still counts as playing. The 50 ticks after the scale returns to 1 bring it to 60/60 s, the
    // end.
    Time::SetTimeScale(0);
    w.Frames(120);
    EXPECT_NEAR(player->Time(), 10 * TimelineWorld::kFrame, 1e-6);
    EXPECT_TRUE(player->IsPlaying());
    Time::SetTimeScale(1);
    w.Frames(50);
    EXPECT_EQ(stops, 1);

    // With unscaledTime set, the same zero scale no longer holds the sequence back, and 60 ticks
    // finish it. The scale is not reached through the world, so the test sets it back to 1 itself.
    player->unscaledTime = true;
    player->Play();
    Time::SetTimeScale(0);
    w.Frames(60);
    Time::SetTimeScale(1);
    EXPECT_EQ(stops, 2);
}

// Unlike Stop and the natural end, switching the player's object off ends the run without the
// stopped notification, neither at once nor during later frames.
TEST_F(IntroTest, DeactivatingThePlayerStopsItSilently) {
    player->Play();
    w.Frames(31);
    player->Object().SetActive(false);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(stops, 0);
    w.Frames(60);
    EXPECT_EQ(stops, 0);
}

TEST(TimelinePlayer, PlaysOnActivationAndAnimatesTransformsLinearly) {
    TimelineWorld w;
    // The position keys are listed with time 1 before time 0 on purpose: the values checked below
    // hold only if keys are taken by time and not by their place in the list. The player leaves
    // out playOnAwake, and activating its object is enough to start it.
    ASSERT_TRUE(w.Load(R"({"name": "S", "objects": [
      {"name": "Door", "position": [1, 0, 0]},
      {"name": "Ending", "active": false, "components": [{"type": "TimelinePlayer", "tracks": {
        "animations": [{"object": "Door",
                        "position": [{"time": 1, "value": [0, 2, 0]}, {"time": 0, "value": [0, 0, 0]}],
                        "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}],
        "duration": 2}}]}
    ]})"));
    auto* player = w.Get<TimelinePlayer>("Ending");
    SceneObject* door = w.Find("Door");
    w.Frames(2);
    EXPECT_FALSE(player->IsPlaying());
    w.Find("Ending")->SetActive(true);
    EXPECT_TRUE(player->IsPlaying());
    // The door was authored at x = 1, so this shows that the keys at time 0 are applied during the
    // activation itself, before a tick.
    EXPECT_EQ(door->GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
    // 30 frames is 0.5 s, halfway between the keys: y is 1 of 2 units and the turn is 45 of 90
    // degrees.
    w.Frames(30);
    EXPECT_NEAR(door->GetTransform().LocalPosition().y, 1.0f, 1e-4);
    EXPECT_NEAR(door->GetTransform().LocalEulerAngles().y, 45.0f, 1e-2);
    w.Frames(45);  // held on the last key after 1 s
    EXPECT_NEAR(door->GetTransform().LocalPosition().y, 2.0f, 1e-5);
    w.Frames(45);  // 2 s: the end, and the door is back where it was
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(door->GetTransform().LocalPosition(), (Vec3{1, 0, 0}));
}

TEST(TimelinePlayer, OffSpansHideAnObjectWhileTheyRunAndItComesBackAfter) {
    TimelineWorld w;
    ASSERT_TRUE(w.Load(R"({"name": "S", "objects": [
      {"name": "Player"},
      {"name": "Ending", "components": [{"type": "TimelinePlayer", "playOnAwake": false, "tracks": {
        "activations": [{"object": "Player", "start": 0, "end": 0.5, "active": false}], "duration": 1}}]}
    ]})"));
    auto* player = w.Get<TimelinePlayer>("Ending");
    SceneObject* body = w.Find("Player");
    player->Play();
    EXPECT_FALSE(body->ActiveSelf());
    // Frame 29 is 0.483 s, inside the span, and frame 30 is its end at 0.5 s, which no longer
    // belongs to it. The object returns there, not at the sequence's end.
    w.Frames(29);
    EXPECT_FALSE(body->ActiveSelf());
    w.Frames(1);
    EXPECT_TRUE(body->ActiveSelf());
    player->Stop();
    EXPECT_TRUE(body->ActiveSelf());
}

TEST(TimelinePlayer, AnOnSpanWinsOverAnOffSpanOfTheSameObject) {
    TimelineWorld w;
    ASSERT_TRUE(w.Load(R"({"name": "S", "objects": [
      {"name": "Lamp"},
      {"name": "T", "components": [{"type": "TimelinePlayer", "playOnAwake": false, "tracks": {"duration": 1,
        "activations": [{"object": "Lamp", "start": 0, "end": 0.5, "active": false},
                        {"object": "Lamp", "start": 0.25, "end": 0.75}]}}]}
    ]})"));
    auto* player = w.Get<TimelinePlayer>("T");
    SceneObject* lamp = w.Find("Lamp");
    player->Play();
    // Frame k stands at k/60 s: the off span alone, both (on wins), the on span alone, then neither,
    // where the object takes the state opposite to its first span's.
    const std::pair<int, bool> expected[] = {{0, false}, {14, false}, {15, true}, {29, true},
                                             {30, true}, {44, true},  {45, true}};
    // The first row advances by zero frames and so checks the state that Play itself sets. In the
    // last row, 0.75 s, both spans are over, and the lamp is on because its first span was an off
    // span.
    int frame = 0;
    for (auto [at, on] : expected) {
        w.Frames(at - frame);
        frame = at;
        EXPECT_EQ(lamp->ActiveSelf(), on) << "frame " << at;
    }
}

// A cue bound to a source in the scene plays through it and leaves it as it was authored.
TEST(TimelinePlayer, ABoundSourceGetsItsOwnClipLoopAndVolumeBack) {
    TimelineWorld w;
    w.Clip("Hum", 5);
    w.Clip("Door", 2);
    ASSERT_TRUE(w.Load(R"({"name": "S", "objects": [
      {"name": "Exit", "components": [{"type": "AudioSource", "playOnAwake": false, "clip": "Hum", "loop": true,
                                       "volume": 0.4}]},
      {"name": "T", "components": [{"type": "TimelinePlayer", "playOnAwake": false, "tracks": {"duration": 1,
        "audio": [{"clip": "Door", "time": 0.1, "end": 0.5, "source": "Exit", "volume": 0.5}]}}]}
    ]})"));
    auto* source = w.Get<AudioSource>("Exit");
    auto* player = w.Get<TimelinePlayer>("T");
    // The first pass runs past the end at 1 s, and the second stops at 0.2 s, in the middle of the
    // cue. The second also shows that the volume was restored: scaling a leftover 0.2 by 0.5 would
    // give 0.1, not 0.2.
    for (bool stopEarly : {false, true}) {
        player->Play();
        w.Frames(12);
        ASSERT_TRUE(source->IsPlaying());
        EXPECT_EQ(source->clip->Name(), "Door");
        EXPECT_FALSE(source->loop);
        EXPECT_FLOAT_EQ(source->volume, 0.2f) << "the cue's volume scales the authored one";
        if (stopEarly) player->Stop();
        else w.Frames(60);
        EXPECT_EQ(source->clip->Name(), "Hum") << stopEarly;
        EXPECT_TRUE(source->loop);
        EXPECT_FLOAT_EQ(source->volume, 0.4f);
    }
}

TEST(TimelineAsset, BindsPathsAndClipsAndRejectsGarbage) {
    TimelineWorld w;
    w.Clip("Tick", 0.1);
    std::string error;
    // There is no duration here, and the player reports 1 s, the latest end among the spans.
    // "./Inner" finds the child of the player's own object, while "Elsewhere" finds an object at
    // the root of the scene.
    const std::string text = R"({
      // comments are allowed
      "activations": [{"object": "./Inner", "start": 0, "end": 0.5}, {"object": "Elsewhere", "start": 0.5, "end": 1}],
      "audio": [{"clip": "Tick", "time": 0.25}]})";
    auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The asset goes into the catalog before the scene loads, because the player refers to it by
    // name and starts as soon as the scene is up.
    ASSERT_TRUE(LoadTimelineAsset("Intro", bytes, w.catalog, &error)) << error;
    ASSERT_TRUE(w.Load(R"({"name": "S", "objects": [
      {"name": "Elsewhere", "active": false},
      {"name": "Player", "components": [{"type": "TimelinePlayer", "timeline": "Intro"}],
       "children": [{"name": "Inner", "active": false}]}
    ]})"));
    auto* player = w.Get<TimelinePlayer>("Player");
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(w.Find("Player/Inner")->ActiveSelf());
    EXPECT_FLOAT_EQ(float(player->Duration()), 1.0f);
    // 0.5 s is the end of one span and the start of the other, so both objects switch on the same
    // frame.
    w.Frames(30);
    EXPECT_FALSE(w.Find("Player/Inner")->ActiveSelf());
    EXPECT_TRUE(w.Find("Elsewhere")->ActiveSelf());
    EXPECT_THAT(w.started, ElementsAre("Player Tick"));

    for (const std::string bad : {"", "[1, 2]", "{\"activations\": ", "\x01\x02garbage"}) {
        auto b = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bad.data()), bad.size());
        // Cleared so that the message of the previous input cannot satisfy the check for this one.
        error.clear();
        EXPECT_FALSE(LoadTimelineAsset("Broken", b, w.catalog, &error)) << bad;
        EXPECT_THAT(error, ::testing::HasSubstr("\"Broken\""));
    }
}

}  // namespace
}  // namespace kv::test
