// The main scene's pause menu: Tab in and out with the cursor, control lock and sounds, panel
// switching with button looks reset, the two sliders, and the return to the title with its reset.
#include "tests/flow/FlowFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/AdjustTimeScale.h"
#include "game/flow/SelectedCharacterManager.h"
#include "game/player/SimpleFirstPersonController.h"

namespace kv::test {
namespace {

// Drives the running scenes with key presses, clicks, pointer moves and frames, then reads back
// what the engine holds: time scale, cursor, sounds and active panels. The menu tests go through
// Main, which puts the runtime into a walking player's state before the first Tab, while the wheel
// cases build their own object in another scene. The control lock, the listener's volume and the
// chosen character are static state outside the fixture object, so tests set or check them
// directly.
constexpr const char* kEsc = "Canvas/ESC Panel";

// The cursor is set after the scene's first two frames, so nothing done at scene start can
// override it and the resume checks have a known state to return to.
struct Main : Flow {
    Main() : Flow(kMain) {
        Frames(2);
        runtime.SetCursor(CursorLockMode::Locked, false);  // walking
    }
    AudioSource& Sound(const char* path) { return *Get<AudioSource>(path); }
    bool Panel(const char* name) { return Active(std::string(kEsc) + "/" + name); }
};

TEST(Pause, TabFreezesAndTabResumesEverythingItFound) {
    Main m;
    m.Sound("Drip").Pause();  // paused for another reason before the menu opens
    ASSERT_TRUE(m.Sound("Ambience").IsPlaying());
    m.PressKey(KeyCode::Tab);
    EXPECT_EQ(m.runtime.TimeScale(), 0);
    EXPECT_TRUE(m.Active(kEsc));
    EXPECT_TRUE(m.Panel("Main Panel"));
    EXPECT_FALSE(m.Panel("Options Panel"));
    EXPECT_FALSE(m.Panel("Manual Panel"));
    EXPECT_EQ(m.runtime.CursorLock(), CursorLockMode::None);
    EXPECT_TRUE(m.runtime.CursorVisible());
    EXPECT_TRUE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_FALSE(m.Sound("Ambience").IsPlaying());
    // Taken after the freeze: a further second of frames must leave this position where it is,
    // which shows that the sound is held and not just silent.
    float heard = m.Sound("Ambience").Time();
    m.Seconds(1);
    EXPECT_FLOAT_EQ(m.Sound("Ambience").Time(), heard);

    m.PressKey(KeyCode::Tab);
    EXPECT_EQ(m.runtime.TimeScale(), 1);
    EXPECT_FALSE(m.Active(kEsc));
    EXPECT_EQ(m.runtime.CursorLock(), CursorLockMode::Locked);
    EXPECT_FALSE(m.runtime.CursorVisible());
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_TRUE(m.Sound("Ambience").IsPlaying());
    // PressKey runs two frames, but only one frame of playback, about 0.0167 s, is expected. The
    // tolerance of 0.001 s would reject none or two.
    EXPECT_NEAR(m.Sound("Ambience").Time(), heard + kFrame, 1e-3);  // on from where it stopped
    // Drip was paused before the menu opened and still plays now: resuming does not tell apart who
    // paused a sound.
    EXPECT_TRUE(m.Sound("Drip").IsPlaying());
}

// Starts from the opposite of Main's walking state, so a menu that always locked the cursor and
// cleared the block on closing would fail here, although it would pass the test above.
TEST(Pause, APuzzlesLockAndFreeCursorOutlastTheMenu) {
    Main m;
    game::PlayerControlBlocker::IsBlocked = true;
    m.runtime.SetCursor(CursorLockMode::None, true);
    m.PressKey(KeyCode::Tab);
    m.PressKey(KeyCode::Tab);
    EXPECT_FALSE(m.Active(kEsc));
    EXPECT_TRUE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_EQ(m.runtime.CursorLock(), CursorLockMode::None);
    EXPECT_TRUE(m.runtime.CursorVisible());
}

// The endings switch the whole interface off while they play: a menu there could not be seen.
TEST(Pause, TabDoesNothingWhileTheInterfaceIsSwitchedOff) {
    Main m;
    m.Find("Canvas")->SetActive(false);
    m.PressKey(KeyCode::Tab);
    EXPECT_EQ(m.runtime.TimeScale(), 1);
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    // The same key works once the canvas is back, which shows that the first press was refused
    // because of the canvas and not lost on the way.
    m.Find("Canvas")->SetActive(true);
    m.PressKey(KeyCode::Tab);
    EXPECT_EQ(m.runtime.TimeScale(), 0);
    EXPECT_TRUE(m.Active(kEsc));
}

TEST(Pause, TheMenuReopensOnItsMainPanelWithNoButtonLeftHovered) {
    Main m;
    m.PressKey(KeyCode::Tab);
    const std::string options = std::string(kEsc) + "/Main Panel/Options";
    m.Hover(options);
    m.Seconds(0.5);  // the hover look grows on unscaled time while paused
    EXPECT_GT(m.Find(options)->GetTransform().LocalScale().x, 1.05f);
    ASSERT_TRUE(m.Click(options));
    m.Frames(1);
    EXPECT_TRUE(m.Panel("Options Panel"));
    EXPECT_FALSE(m.Panel("Main Panel"));
    m.PressKey(KeyCode::Tab);
    // Must come before the reopening Tab. With the pointer still over Options the hover look would
    // be right again, and the checks below would prove nothing.
    m.In().SetMousePosition({10, 10});  // the pointer left the button while the menu was shut
    m.PressKey(KeyCode::Tab);
    EXPECT_TRUE(m.Panel("Main Panel"));
    EXPECT_FALSE(m.Panel("Options Panel"));
    // Scale 1 and alpha 235/255, about 0.92, are the button's look at rest. Only the two frames of
    // PressKey have passed since the menu was reopened, so there is no time for a slow return to
    // it.
    EXPECT_FLOAT_EQ(m.Find(options)->GetTransform().LocalScale().x, 1);
    EXPECT_NEAR(m.Alpha(options), 235.0f / 255.0f, 1e-4f);
    EXPECT_FALSE(m.Get<Button>(options)->IsPointerInside());
}

TEST(Pause, SlidersApplyAtOnceAndBackToMainMenuResetsTheRun) {
    Main m;
    // Any value other than -1 will do; it lets the check after the return to the title show a real
    // reset.
    game::SelectedCharacterManager::Instance->selectedCharacterIndex = 4;
    m.PressKey(KeyCode::Tab);
    ASSERT_TRUE(m.Click(std::string(kEsc) + "/Main Panel/Options"));
    auto* volume = m.Get<Slider>(std::string(kEsc) + "/Options Panel/Volume");
    auto* sensitivity = m.Get<Slider>(std::string(kEsc) + "/Options Panel/Sensitivity");
    EXPECT_FLOAT_EQ(volume->Value(), 1);
    EXPECT_FLOAT_EQ(sensitivity->Value(), 0.5f);
    // A volume above 1 has to reach the listener unchanged, so neither the slider nor its handler
    // may cap it at 1.
    volume->SetValue(2);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 2);
    sensitivity->SetValue(1.5f);
    EXPECT_FLOAT_EQ(m.Get<game::SimpleFirstPersonController>("Player")->mouseSensitivity, 1.5f);
    // Moves the volume away from 1 again, so that reading 1 in the title scene can only come from
    // a reset.
    volume->SetValue(0.3f);

    // The space at the end of the path is deliberate and part of what Click looks up; keep it when
    // editing.
    ASSERT_TRUE(m.Click(std::string(kEsc) + "/Options Panel/Back "));
    ASSERT_TRUE(m.Click(std::string(kEsc) + "/Main Panel/Back to Main Menu"));
    // With a limit of 1 the title must be active after the very next frame; one frame later the
    // helper would already have returned -1.
    EXPECT_EQ(m.FramesUntilScene("01 MAIN MENU", 1), 1);
    EXPECT_EQ(m.runtime.TimeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1);
    EXPECT_EQ(game::SelectedCharacterManager::Instance->selectedCharacterIndex, -1);

    // The next visit's options show the reset volume.
    AudioListener::SetVolume(1);
    ASSERT_TRUE(m.runtime.LoadSceneNow(kMain));
    m.Frames(2);
    m.PressKey(KeyCode::Tab);
    ASSERT_TRUE(m.Click(std::string(kEsc) + "/Main Panel/Options"));
    EXPECT_FLOAT_EQ(m.Get<Slider>(std::string(kEsc) + "/Options Panel/Volume")->Value(), 1);
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// One notch of the wheel: the time scale before it, the wheel movement, then the scale and label
// text expected one frame later.
struct WheelCase {
    const char* name;
    float from;
    float wheel;
    float to;
    const char* label;  // "": unchanged
};

class TimeScaleWheel : public ::testing::TestWithParam<WheelCase> {};

// The development aid, placed in no scene: here on an object of its own with a label.
TEST_P(TimeScaleWheel, StepsByATenthWithinItsBounds) {
    const WheelCase& c = GetParam();
    Flow flow("04-2 Ending B");
    SceneObject* object = SceneObject::Create("Time Scale");
    auto* label = object->AddComponent<Text>();
    auto* adjust = object->AddComponent<game::AdjustTimeScale>();
    adjust->label = label;
    flow.runtime.SetTimeScale(c.from);
    flow.In().AddWheel(c.wheel);
    flow.Frames(1);
    EXPECT_NEAR(flow.runtime.TimeScale(), c.to, 1e-5f);
    EXPECT_EQ(label->GetText(), c.label);
    // Destroying the object must put the time scale back to 1, whatever the case left behind, for
    // example 0.6 or 0.1. The frame after it lets the destruction take effect.
    SceneObject::Destroy(object);
    flow.Frames(1);
    EXPECT_EQ(flow.runtime.TimeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, TimeScaleWheel,
                         ::testing::Values(WheelCase{"up_below_one", 0.5f, 1, 0.6f, "Time Scale : 0.6"},
                                           WheelCase{"up_at_one_stays", 1, 1, 1, ""},
                                           WheelCase{"down", 0.7f, -1, 0.6f, "Time Scale : 0.6"},
                                           WheelCase{"down_at_0_2_reaches_0_1", 0.2f, -1, 0.1f,
                                                     "Time Scale : 0.1"},
                                           WheelCase{"down_below_0_2_stays", 0.1f, -1, 0.1f, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv::test
