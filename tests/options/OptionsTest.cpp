// The main scene as a PC or gamepad player meets it: every way into the pause menu (Tab, Esc,
// Start, Select, the window losing the focus) and out again, the settings beside the menu's two
// sliders applied at once, and each gamepad action, all by kvplay input over the real scene.
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/FlashlightController.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/player/SimpleFirstPersonController.h"
#include "tests/support/SceneGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kv::test {
namespace {

constexpr const char* kMain = "03 Main Scene";
constexpr const char* kMenu = "Canvas/ESC UI";
constexpr const char* kOptions = "Canvas/ESC UI/Options Panel";

struct MainScene : SceneGame {
    MainScene() : SceneGame(kMain) { Play(0.2); }
    game::SimpleFirstPersonController& Body() {
        return *Find("Player")->GetComponent<game::SimpleFirstPersonController>();
    }
    float Yaw() { return Find("Player")->GetTransform().EulerAngles().y; }
    bool Paused() { return Active(kMenu) && Time::TimeScale() == 0 && game::PlayerControlBlocker::IsBlocked; }
    template <class T>
    T& At(const std::string& path) {
        T* c = Find(path)->GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
};

// ------------------------------------------------------------------------------ into the menu

struct Toggle {
    const char* name;
    const char* press;
};
constexpr Toggle kToggles[] = {
    {"Tab", "key press tab"},
    {"Esc", "key press escape"},
    {"pad Start", "pad press start"},
    {"pad Select", "pad press select"},
};

TEST(OptionsPauseInput, EachKeyOpensAndClosesTheMenuAsTabDoes) {
    for (const Toggle& t : kToggles) {
        SCOPED_TRACE(t.name);
        MainScene game;
        ASSERT_TRUE(game.Run(std::string(t.press) + "\nframes 2"));
        EXPECT_TRUE(game.Paused());
        EXPECT_TRUE(game.Active("Canvas/ESC UI/Main Panel"));
        EXPECT_EQ(game.host->GetRuntime().CursorLock(), CursorLockMode::None);
        ASSERT_TRUE(game.Run(std::string(t.press) + "\nframes 2"));
        EXPECT_FALSE(game.Active(kMenu));
        EXPECT_EQ(Time::TimeScale(), 1);
        EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
        EXPECT_EQ(game.host->GetRuntime().CursorLock(), CursorLockMode::Locked);
    }
}

// Alt-tab pauses; coming back leaves the menu open until the player resumes. A loss while the menu
// is open, or while an ending has switched the interface off, changes nothing.
TEST(OptionsPauseInput, FocusLossPausesAndComingBackDoesNotResume) {
    MainScene game;
    ASSERT_TRUE(game.Run("key down w\nfocus lost\nframes 2\nfocus back\nwait 1"));
    EXPECT_TRUE(game.Paused());
    EXPECT_FALSE(game.host->GetRuntime().GetInput().GetKey(KeyCode::W)) << "a key held over the loss is let go";
    ASSERT_TRUE(game.Run("focus lost\nframes 2\nfocus back\nframes 2"));
    EXPECT_TRUE(game.Paused());
    ASSERT_TRUE(game.Run("click \"Canvas/ESC UI/Main Panel/Resume Game\"\nframes 2"));
    EXPECT_FALSE(game.Active(kMenu));

    game.Find("Canvas")->SetActive(false);  // as the endings do
    ASSERT_TRUE(game.Run("focus lost\nframes 2\nfocus back\nframes 2"));
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
}

// ------------------------------------------------------------------------------ options

TEST(OptionsPanel, SettingsBesideTheTwoSlidersApplyAtOnce) {
    MainScene game;
    ASSERT_TRUE(game.Run("key press tab\nclick \"Canvas/ESC UI/Main Panel/Options\"\nframes 2"));
    ASSERT_TRUE(game.Active(kOptions));
    auto& brightness = game.At<Slider>(std::string(kOptions) + "/Brightness");
    auto& fov = game.At<Slider>(std::string(kOptions) + "/Field of View");
    EXPECT_FLOAT_EQ(brightness.Value(), RenderSystem::kBrightnessDefault);
    EXPECT_FLOAT_EQ(fov.Value(), 60);
    EXPECT_EQ(game.At<Text>(std::string(kOptions) + "/Field of View Label").text, "Field of View: 60");
    // The two sliders of the menu are as they were.
    EXPECT_FLOAT_EQ(game.At<Slider>(std::string(kOptions) + "/Volume").Value(), 1);
    EXPECT_FLOAT_EQ(game.At<Slider>(std::string(kOptions) + "/Mouse Sensitivity").Value(), 0.5f);

    auto& mark = game.At<Image>(std::string(kOptions) + "/Brightness Reference/Mark");
    float dim = mark.color.r;
    brightness.SetValue(brightness.MaxValue());
    EXPECT_FLOAT_EQ(RenderSystem::Brightness(), RenderSystem::kBrightnessMax);
    EXPECT_GT(mark.color.r, dim * 2) << "the mark goes through the scene's curve";
    EXPECT_NEAR(mark.color.r, RenderSystem::ApplyBrightness(0.02f), 1e-6);

    fov.SetValue(75);
    EXPECT_FLOAT_EQ(game.At<Camera>("Player/Camera").fieldOfView, 75);
    EXPECT_EQ(game.At<Text>(std::string(kOptions) + "/Field of View Label").text, "Field of View: 75");

    ASSERT_TRUE(game.Run("click \"Canvas/ESC UI/Options Panel/Invert Look\"\nframes 1"));
    EXPECT_TRUE(game.Body().invertLook);
    EXPECT_EQ(game.At<Text>(std::string(kOptions) + "/Invert Look/Text").text, "Invert Look: On");
    ASSERT_TRUE(game.Run("click \"Canvas/ESC UI/Options Panel/Invert Look\"\nframes 1"));
    EXPECT_FALSE(game.Body().invertLook);
}

TEST(OptionsPanel, InvertLookTurnsMouseAndStickPitchAround) {
    for (bool invert : {false, true}) {
        SCOPED_TRACE(invert ? "inverted" : "as shipped");
        MainScene game;
        game.Body().invertLook = invert;
        ASSERT_TRUE(game.Run("mouse move 0 -40\nframes 1"));  // the mouse up
        float mouse = game.Body().CameraPitch();
        ASSERT_TRUE(game.Run("stick right 0 -1\nwait 0.25\nstick right 0 0\nframes 1"));  // the stick up
        float stick = game.Body().CameraPitch() - mouse;
        EXPECT_EQ(mouse < 0, !invert) << mouse;  // negative pitch looks up
        EXPECT_EQ(stick < 0, !invert) << stick;
    }
}

// ------------------------------------------------------------------------------ gamepad

// The pad's world actions, each a short script and what it must have changed.
struct PadAction {
    const char* name;
    std::function<void(MainScene&)> setUp;
    const char* script;
    std::function<void(MainScene&)> check;
};

TEST(OptionsGamepad, WorldActions) {
    const PadAction actions[] = {
        {"left stick walks", nullptr, "stick left 0 -1\nwait 1\nstick left 0 0\nframes 1",
         [](MainScene& g) {
             EXPECT_GT(Length(g.Find("Player")->GetTransform().Position() - Vec3{6, 6, -13}), 2.0f);
         }},
        {"right stick turns at the sensitivity", nullptr, "stick right 1 0\nwait 0.5\nstick right 0 0\nframes 1",
         [](MainScene& g) {
             // 240 degrees a second per unit of sensitivity, 0.5 in the scene: 60 degrees in half a second.
             float turned = std::fmod(g.Yaw() + 360.0f, 360.0f);
             EXPECT_NEAR(turned, 60, 4);
         }},
        {"Y switches the flashlight; the bumpers and triggers set its brightness",
         [](MainScene& g) { g.At<game::FlashlightController>("Player/Camera/hand light").hasFlashlight = true; },
         "pad press y\nframes 1\npad down rb\nwait 1\npad up rb\nframes 1",
         [](MainScene& g) {
             auto& flashlight = g.At<game::FlashlightController>("Player/Camera/hand light");
             EXPECT_TRUE(flashlight.IsOn());
             Light& light = *flashlight.flashlight.Get();
             float up = light.intensity;
             EXPECT_TRUE(g.Run("pad down lt\nwait 0.5\npad up lt\nframes 1"));
             EXPECT_NEAR(up - light.intensity, 2.5f, 0.2f);
             EXPECT_TRUE(g.Run("pad press y\nframes 1"));
             EXPECT_FALSE(flashlight.IsOn());
         }},
    };
    for (const PadAction& a : actions) {
        SCOPED_TRACE(a.name);
        MainScene game;
        game.PutPlayer(6, -13, 0);
        if (a.setUp) a.setUp(game);
        ASSERT_TRUE(game.Run(a.script));
        a.check(game);
    }
}

// The keypad by pad alone: A uses it, the pointer goes to the digits by D-pad and A presses them,
// B is its "Back To Room".
TEST(OptionsGamepad, KeypadByPadAloneThenBackToRoom) {
    MainScene game;
    game.PutPlayer(-4.75f, -20.8f, 180);
    ASSERT_TRUE(game.Run(R"(aim Room 02/Interact Props/Digital Lock
pad press a
frames 2
expect active Canvas/Door Lock UI
pad-to Canvas/Door Lock UI/6
pad press a
pad-to Canvas/Door Lock UI/8
pad press a
frames 2
expect field "Canvas/Door Lock UI" KeypadManagerLite.currentInput 68
pad press b
frames 2
expect inactive Canvas/Door Lock UI)"));
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_FALSE(game.host->GetRuntime().GetInput().PadPointerShown()) << "no pointer while walking";
}

// The menu by pad alone: Start opens it, the pointer and A reach Options, B goes back one panel
// at a time and then resumes.
TEST(OptionsGamepad, PauseMenuByPadAlone) {
    MainScene game;
    ASSERT_TRUE(game.Run(R"(pad press start
frames 2
pad-to Canvas/ESC UI/Main Panel/Options
pad press a
frames 2
expect active Canvas/ESC UI/Options Panel
pad press b
frames 2
expect active Canvas/ESC UI/Main Panel)"));
    EXPECT_TRUE(game.host->GetRuntime().GetInput().PadPointerShown());
    EXPECT_TRUE(game.Paused());
    ASSERT_TRUE(game.Run("pad press b\nframes 2"));
    EXPECT_FALSE(game.Active(kMenu));
    EXPECT_EQ(Time::TimeScale(), 1);
}

// The word search by pad: the pointer to the first letter, A held while the D-pad draws the line.
TEST(OptionsGamepad, WordSearchDragsWhileAIsHeld) {
    MainScene game;
    game.PutPlayer(-10.3f, -3.6f, 0);
    ASSERT_TRUE(game.Run(R"(aim Room 02/Interact Props/SafeSmall/small safe door cube
pad press a
frames 2
expect active Canvas/WordSearch Puzzle UI
pad-to Canvas/WordSearch Puzzle UI/Grid/Cell 0 0
pad down a
frames 2
pad-to Canvas/WordSearch Puzzle UI/Grid/Cell 6 6
pad up a
frames 2
expect field "Scripts/WordSearchManager" CustomWordSearchController.isSolved true)"));
}

// From the intro to the loading screen by pad alone: A clicks, and on the selection screen B is
// the confirmation's NO.
TEST(OptionsGamepad, FrontScenesByPadAlone) {
    SceneGame game("");
    ASSERT_TRUE(game.Run(R"(frames 2
pad-to Canvas/Click to Start
pad press a
wait 1.2
pad press a
wait 0.2
expect scene "01 MAIN MENU"
frames 3
pad-to Canvas/START BUTTON
pad press a
wait 4.6
expect scene "02 Character Select"
pad-to Canvas/default image/03 Kest
pad press a
wait 0.6
expect active Canvas/POPUP/Select Pop-Up
pad press b
wait 0.6
expect inactive Canvas/POPUP/Select Pop-Up
pad-to Canvas/default image/03 Kest
pad press a
wait 0.6
pad-to Canvas/POPUP/Select Pop-Up/YES
pad press a
wait 3
expect scene "99 Loading Scene")"));
}

// Each new game counts its frames from the start again: the frame whose B press the first game's
// NO took must not swallow the same frame's press in the next one.
TEST(OptionsGamepad, BWorksInEachNewGameOfTheProcess) {
    for (int run = 0; run < 2; ++run) {
        SceneGame game("02 Character Select");
        EXPECT_TRUE(game.Run(R"(frames 3
pad-to Canvas/default image/03 Kest
pad press a
wait 0.6
expect active Canvas/POPUP/Select Pop-Up
pad press b
wait 0.6
expect inactive Canvas/POPUP/Select Pop-Up)"))
            << "game " << run + 1;
    }
}

}  // namespace
}  // namespace kv::test
