/*
 * Walks a player in and out of named trigger volumes, or switches objects on and off, and checks
 * which sounds start, how their volume moves and when they stop. Each test builds its own
 * Atmosphere, acts on the scene, and lets time pass with Frames or Seconds. Results are read from
 * the components and from the sounds and log lines the fixture has recorded. Some tests add
 * objects through a JSON fragment, which starts with a comma because it continues the scene's
 * object list. The last two tests check a fading panel and a physics reset in the same way.
 */
#include "tests/atmosphere/AtmosphereFixture.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/presentation/FootstepSound.h"
#include "game/presentation/ProximityActivate.h"
#include "game/presentation/TriggerSoundPlayer.h"

#include <gmock/gmock.h>

#include <cmath>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace kv::test {
namespace {

// The source TriggerSoundPlayer added to its volume (the only one there).
AudioSource* ScareSource(Atmosphere& w, const std::string& volume) { return w.Get<AudioSource>(volume); }

// One row of the table: the volume to enter and what its sound must do. maxVolume is the level
// held before the fade, duration the seconds from entry to the end, logLine the exact text logged
// at the start.
struct ScareCase {
    const char* name;
    const char* volume;
    float maxVolume;
    float duration;
    const char* logLine;
};

class ScareSound : public ::testing::TestWithParam<ScareCase> {};

// Samples the level around each turning point: just before the fade, halfway through it, just
// before the end and just after. The level expected throughout is maxVolume * min(1, remaining /
// 5).
TEST_P(ScareSound, PlaysOnceAtFullVolumeThenFadesOverTheLastFiveSeconds) {
    const ScareCase& c = GetParam();
    Atmosphere w;
    AudioSource* source = ScareSource(w, c.volume);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->volume, 0);
    w.Enter(c.volume);
    // Read after Enter, which has already run the first update, so the sound can be a frame older
    // than this clock says. The margins below allow for it.
    double started = w.Clock();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_THAT(w.logLines, ElementsAre(c.logLine));

    // Advances to t seconds after the start, counting from wherever the clock is now, so calls
    // must come in rising order. For the 6 s row the first call runs 58 frames (1 s less two) and
    // the second 152 more, to 3.5 s. Rounding keeps a sum such as 57.9999 from losing a frame.
    auto at = [&](double t) { w.Frames(static_cast<int>(std::lround((started + t - w.Clock()) / kFrame))); };
    at(c.duration - 5 - 2 * kFrame);
    EXPECT_FLOAT_EQ(source->volume, c.maxVolume);  // not fading yet
    at(c.duration - 2.5);
    // Half the fade is left, so half the level. The margin is what the fade moves in one frame
    // plus 1 %: about 0.005 for a maxVolume of 1.5.
    EXPECT_NEAR(source->volume, c.maxVolume / 2, c.maxVolume * kFrame / 5 * 1.01);
    at(c.duration - 2 * kFrame);
    EXPECT_TRUE(source->IsPlaying());
    // With about two frames left the level is near 2/300 of the maximum; the limit is 3/300.
    EXPECT_LT(source->volume, c.maxVolume * 3 * kFrame / 5);
    at(c.duration + kFrame);
    EXPECT_FALSE(source->IsPlaying());

    // A second entry plays nothing.
    w.Leave();
    w.Enter(c.volume);
    w.Seconds(1);
    EXPECT_FALSE(source->IsPlaying());
    // Still one sound and one log line, so the second entry was ignored altogether rather than
    // played silently.
    EXPECT_EQ(w.SoundsFrom(c.volume).size(), 1u);
    EXPECT_EQ(w.logLines.size(), 1u);
}

// The 6 s row holds full volume for 1 s and the 15 s row for 10 s; the second also needs a level
// above 1 to get through unclamped. The lambda makes the row's name part of the test name, so it
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ScareSound,
                         ::testing::Values(ScareCase{"maze_6s", "Scare Volume", 1, 6, "사운드 시작됨 (지속시간: 6초)"},
                                           ScareCase{"door_room_15s_loud", "Door Room Volume", 1.5f, 15,
                                                     "사운드 시작됨 (지속시간: 15초)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fade is not squeezed into a short duration. The level is still remaining / 5, so a 2 s sound
// starts near 0.4 and never reaches its maximum.
TEST(ScareSound, ADurationBelowTheFadeStartsFadingAtOnce) {
    Atmosphere w;
    w.Find("Scare Volume")->GetComponent<game::TriggerSoundPlayer>()->duration = 2;
    AudioSource* source = ScareSource(w, "Scare Volume");
    w.Enter("Scare Volume");
    // Entered and first updated in the same frame: one frame of the 2 s has gone.
    EXPECT_NEAR(source->volume, (2 - kFrame) / 5, 1e-4);
    w.Seconds(2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(SirenZoneTrigger, SpinsAndWailsInsideFadesOutInOneSecondAndRecoversOnReentry) {
    Atmosphere w;
    SceneObject* lamp = w.Find("Siren Lamp");
    AudioSource* siren = lamp->GetComponent<AudioSource>();
    ASSERT_NE(siren, nullptr);
    EXPECT_TRUE(siren->loop);
    EXPECT_EQ(siren->spatialBlend, 1);
    EXPECT_EQ(siren->volume, 0);
    EXPECT_FALSE(siren->IsPlaying());

    // Heading in degrees about the vertical axis. It may wrap during the spin, hence DeltaAngle
    // below instead of a plain difference.
    auto heading = [&] { return lamp->GetTransform().EulerAngles().y; };
    w.Enter("Siren Zone");
    EXPECT_TRUE(siren->IsPlaying());
    EXPECT_EQ(siren->volume, 1);
    float h0 = heading();
    w.Frames(5);
    // One turn per second: five frames make 30 degrees.
    EXPECT_NEAR(DeltaAngle(h0, heading()), 5 * 360 * kFrame, 0.01);

    w.Seconds(1);
    w.Leave();  // the lamp stops at once; the fade has begun
    float stopped = heading();
    // Together with the frame that Leave takes, this makes 30 frames, half of the one-second fade.
    w.Frames(29);  // half a second after the exit
    EXPECT_EQ(heading(), stopped);
    EXPECT_NEAR(siren->volume, 0.5f, 0.02f);
    // Kept to tell a sound that went on from one that was restarted: a restart would read close to
    // 0 after the entry.
    float played = siren->Time();

    w.Enter("Siren Zone");  // back within the second: full volume, same sound, lamp spinning
    EXPECT_EQ(siren->volume, 1);
    EXPECT_TRUE(siren->IsPlaying());
    EXPECT_GE(siren->Time(), played);
    // Longer than the half second the interrupted fade had left, so a fade still running would
    // have silenced the siren by now.
    w.Frames(60);
    EXPECT_EQ(siren->volume, 1);  // the stopped fade does not come back
    EXPECT_NE(heading(), stopped);

    w.Leave();
    // Brackets the end of the fade: still sounding 59 frames after the exit, stopped and at zero
    // two frames later.
    w.Frames(59);
    EXPECT_TRUE(siren->IsPlaying());
    w.Frames(2);
    EXPECT_FALSE(siren->IsPlaying());
    EXPECT_EQ(siren->volume, 0);
}

TEST(SirenZoneTrigger, WithoutALampItWarnsOnceAndIgnoresThePlayer) {
    Atmosphere w(7, R"(, {"name": "Bare Zone", "position": [30, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "SirenZoneTrigger"}]})");
    // The warning is there before anyone enters. The count of 1 at the end shows that entry and
    // exit add no more.
    EXPECT_THAT(w.logLines, ElementsAre("rotatingSiren이 할당되지 않았습니다."));
    w.Enter("Bare Zone");
    w.Leave();
    EXPECT_THAT(w.sounds, IsEmpty());
    EXPECT_EQ(w.logLines.size(), 1u);
}

TEST(RandomAreaSound, FirstSoundComesAFullGapAfterEachEntryAndLeavingCutsItOff) {
    Atmosphere w;
    AudioSource* source = w.Get<AudioSource>("Scary Area");
    EXPECT_EQ(source->spatialBlend, 1);
    w.Enter("Scary Area");
    double entered = w.Clock();
    // Gaps last 8 to 12 s from one start to the next, so even two of the longest (24 s) fit into
    // 30 s.
    w.Seconds(30);
    std::vector<Atmosphere::Sound> sounds = w.SoundsFrom("Scary Area");
    ASSERT_GE(sounds.size(), 2u);
    double previous = entered;
    for (auto& s : sounds) {
        EXPECT_GE(s.time - previous, 8 - kFrame);
        EXPECT_LE(s.time - previous, 12 + kFrame);
        EXPECT_THAT(s.clip, HasSubstr("Scary Back"));
        previous = s.time;
    }

    // Leave a second after a sound started: it is cut off.
    while (w.SoundsFrom("Scary Area").size() == sounds.size()) w.Frames(1);
    w.Seconds(1);
    ASSERT_TRUE(source->IsPlaying());
    w.Leave();
    EXPECT_FALSE(source->IsPlaying());
    size_t heard = w.SoundsFrom("Scary Area").size();
    // Longer than the longest gap, so a timer left running after the exit would have fired.
    w.Seconds(15);
    EXPECT_EQ(w.SoundsFrom("Scary Area").size(), heard);

    // A new entry waits a new full gap.
    w.Enter("Scary Area");
    entered = w.Clock();
    // Long enough for the longest first gap (12 s) but too short for two of the shortest (16 s),
    // so exactly one new sound is due.
    w.Seconds(13);
    sounds = w.SoundsFrom("Scary Area");
    ASSERT_EQ(sounds.size(), heard + 1);
    EXPECT_GE(sounds.back().time - entered, 8 - kFrame);
}

// Destruction takes effect at the end of a frame, so the watcher can first notice it in the
// following one. Deactivating the package must not count as its loss.
TEST(PlaySoundOnTargetDisable, PlaysOnceInTheFirstFrameAfterThePackageIsDestroyed) {
    Atmosphere w;
    SceneObject* package = w.Find("CD Package");
    package->SetActive(false);  // hidden is not gone
    w.Seconds(1);
    EXPECT_THAT(w.sounds, IsEmpty());
    SceneObject::Destroy(package);
    w.Frames(1);  // destroyed at the end of this frame
    EXPECT_THAT(w.sounds, IsEmpty());
    w.Frames(1);
    ASSERT_EQ(w.sounds.size(), 1u);
    EXPECT_EQ(w.sounds[0].clip, "Velvet RADIANT");
    // Having played, the watcher disables itself, which is why the next second adds nothing.
    EXPECT_FALSE(w.Find("Package Watcher")->Components().front()->Enabled());
    w.Seconds(1);
    EXPECT_EQ(w.sounds.size(), 1u);
}

TEST(PlaySoundOnTargetDisable, WithoutATargetItReportsAndSwitchesOff) {
    Atmosphere w(7, R"(, {"name": "Lost Watcher", "components": [{"type": "PlaySoundOnTargetDisable",
        "soundOnDestroy": "Velvet RADIANT"}]})");
    EXPECT_THAT(w.logLines, ElementsAre("[PlaySoundOnTargetDisable] 대상 오브젝트가 할당되지 않았습니다!"));
    EXPECT_FALSE(w.Find("Lost Watcher")->Components().front()->Enabled());
    w.Seconds(1);
    EXPECT_THAT(w.sounds, IsEmpty());
}

TEST(GlassPane, FirstEntryActivatesItsTwoScaresPlayTogetherAndItIsGoneTenSecondsLater) {
    Atmosphere w;
    w.Enter("Glass Volume");
    ASSERT_TRUE(w.Find("Glass Pane")->ActiveSelf());
    double shown = w.Clock();
    auto sounds = w.SoundsFrom("Glass Pane");
    // Both clips start on the same activation, in this order.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].clip, "Scary Back 06");
    EXPECT_EQ(sounds[1].clip, "Scary Back 03");
    EXPECT_EQ(w.Get<AudioSource>("Glass Pane")->spatialBlend, 1);

    // Hidden by something else and the player walks in again: the volume has done its work.
    w.Find("Glass Pane")->SetActive(false);
    w.Leave();
    w.Enter("Glass Volume");
    EXPECT_FALSE(w.Find("Glass Pane")->ActiveSelf());
    w.Find("Glass Pane")->SetActive(true);  // every activation plays; the destroy stays scheduled once
    // Two activations of two clips each.
    EXPECT_EQ(w.SoundsFrom("Glass Pane").size(), 4u);

    while (w.Find("Glass Pane")) w.Frames(1);
    // The ten seconds run from the first activation; hiding the pane and showing it again does not
    // restart them.
    EXPECT_NEAR(w.Clock() - shown, 10, 1.5 * kFrame);
}

TEST(OneTimeActivator, OnlyTheFirstActivationShowsTheTarget) {
    Atmosphere w;
    SceneObject* hint = w.Find("Flashlight Hint");
    SceneObject* popup = w.Find("Flashlight Popup");
    hint->SetActive(true);
    EXPECT_TRUE(popup->ActiveSelf());
    // Both objects are hidden by hand, so a second activation that still worked would show the
    // popup again.
    popup->SetActive(false);
    hint->SetActive(false);
    hint->SetActive(true);
    EXPECT_FALSE(popup->ActiveSelf());
}

// ------------------------------------------------------------------ components placed in no scene

TEST(FootstepSound, WarnsAboutMissingPartsAndStepsByTheIntervalWhileMoving) {
    Atmosphere w(7, R"(, {"name": "Walker", "position": [0, 1.03, 30], "components": [
        {"type": "CharacterController", "height": 1.8, "radius": 0.35, "center": [0, -0.05, 0]},
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "FootstepSound", "footstepSource": "Walker", "footstepClip": "Scary Back 01"}]},
      {"name": "Mute Walker", "position": [0, 1.03, 34], "components": [
        {"type": "CharacterController"}, {"type": "FootstepSound"}]})");
    // Both warnings come from Mute Walker, which names neither source nor clip. Walker has both
    // and adds no line.
    EXPECT_THAT(w.logLines,
                ElementsAre("🔇 [FootstepSound] AudioSource가 비어 있음!", "🎵 [FootstepSound] AudioClip이 비어 있음!"));
    auto* body = w.Get<CharacterController>("Walker");
    for (int i = 0; i < 60; ++i) {  // one second at 1.2 m/s
        // Moved before the frame runs, so that the update in it sees a body in motion: 0.02 m in
        // 1/60 s.
        body->Move({0.02f, 0, 0});
        w.Frames(1);
    }
    EXPECT_EQ(w.SoundsFrom("Walker").size(), 2u);  // at 0.4 s and 0.8 s
    for (int i = 0; i < 60; ++i) {                 // standing: the timer resets, nothing more
        body->Move(Vec3{0});
        w.Frames(1);
    }
    EXPECT_EQ(w.SoundsFrom("Walker").size(), 2u);
}

TEST(ProximityActivate, FadesInWhileNearAndLookingAndOutOtherwise) {
    // The viewer looks along +z at a sign 3 m away, inside the activation distance of 4. The sign
    // starts turned by 30 degrees, so it has something to correct.
    Atmosphere w(7, R"(, {"name": "Viewer", "position": [0, 1, 40], "components": [{"type": "Camera"}]},
      {"name": "Sign", "position": [0, 1, 43], "rotation": [0, 30, 0], "components": [
        {"type": "ProximityActivate", "distanceActivator": "Sign", "distance": 4, "activator": "Viewer",
         "target": "Sign/Panel"}], "children": [
        {"name": "Panel", "components": [{"type": "CanvasGroup"}]}]})");
    auto* panel = w.Get<CanvasGroup>("Sign/Panel");
    auto* sign = w.Get<game::ProximityActivate>("Sign");
    Transform& viewer = w.Find("Viewer")->GetTransform();
    panel->SetAlpha(0);
    w.Seconds(0.5);
    EXPECT_TRUE(sign->IsTargetNear());
    // Alpha changes by 1 per second, in both directions: half a second gives 0.5 here, and a
    // quarter second of looking away takes 1 down to 0.75.
    EXPECT_NEAR(panel->Alpha(), 0.5f, 0.02f);
    // The sign turns toward the viewer while shown (it faces -z, toward the viewer, in the end).
    w.Seconds(5);
    EXPECT_EQ(panel->Alpha(), 1);
    EXPECT_LT(Angle(w.Find("Sign")->GetTransform().Forward(), Vec3{0, 0, -1}), 2);

    viewer.SetRotation(Euler(0, 90, 0));  // looking away
    // No frame has run since the turn: IsTargetNear answers from the current transforms.
    EXPECT_FALSE(sign->IsTargetNear());
    w.Seconds(0.25);
    EXPECT_NEAR(panel->Alpha(), 0.75f, 0.02f);
    viewer.SetRotation(kIdentity);
    viewer.SetPosition({0, 1, 30});  // looking, but too far
    EXPECT_FALSE(sign->IsTargetNear());
}

TEST(ResetOnEnableGroup, PutsEveryBodyBackAtRestOnReactivation) {
    // The crate's position is relative to its group, so its place in the world is (30, 3, 30).
    Atmosphere w(7, R"(, {"name": "Crates", "position": [30, 1, 30], "components": [{"type": "ResetOnEnableGroup"}],
      "children": [{"name": "Crate", "position": [0, 2, 0], "components": [{"type": "Rigidbody", "isKinematic": true}]}]})");
    SceneObject* group = w.Find("Crates");
    auto* crate = w.Get<Rigidbody>("Crates/Crate");
    crate->isKinematic = false;
    // Without gravity it only drifts along x, to about 30.5 after half a second. The reset must
    // switch gravity on again.
    crate->useGravity = false;
    crate->velocity = {1, 0, 0};
    w.Seconds(0.5);
    ASSERT_GT(crate->GetTransform().Position().x, 30.2f);
    group->SetActive(false);
    group->SetActive(true);
    EXPECT_EQ(crate->GetTransform().Position(), (Vec3{30, 3, 30}));
    EXPECT_EQ(crate->velocity, Vec3{0});
    EXPECT_TRUE(crate->useGravity);
    // The scene data says kinematic, yet after the reset the body is free to move.
    EXPECT_FALSE(crate->isKinematic);
}

}  // namespace
}  // namespace kv::test
