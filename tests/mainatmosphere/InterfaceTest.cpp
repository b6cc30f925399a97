// The main scene's interface dressing as shipped: the movement hint at the start, the one-time item
// hints with the flashlight's controls card, the popups' pop-in and self-hiding on the real panels,
// and the pause menu's and card screens' button sounds and effects. Pickups and clicks are played by
// input (scripts/ui_*.kvplay); the rest is timed on the running scene.
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/InventoryManager.h"
#include "tests/mainatmosphere/MainAtmosphere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kv::test {
namespace {

float ScaleOf(SceneGame& game, const std::string& path) {
    SceneObject* o = game.Find(path);
    return o ? o->GetTransform().LocalScale().x : -1;
}

int SoundsFrom(const SceneGame& game, const std::string& clip, const std::string& source) {
    int n = 0;
    for (const auto& s : game.sounds) n += s.clip == clip && s.path == source;
    return n;
}

// ------------------------------------------------------------------------------ movement hint

TEST(MainInterfaceStartHint, ShownFiveSecondsThenFadedOutAndGone) {
    SceneGame game(kMain);
    ASSERT_TRUE(game.Run(Script("ui_start")));  // active from the start, still there at 4.8 s
    auto* move = game.Find("Canvas/Start move UI/MOVE")->GetComponent<Text>();
    auto* keys = game.Find("Canvas/Start move UI/Move Icon")->GetComponent<Image>();
    auto* click = game.Find("Canvas/Start move UI/CLICK")->GetComponent<Text>();
    auto* mouse = game.Find("Canvas/Start move UI/Click Icon")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(move->color.a, 1);
    EXPECT_EQ(keys->sprite ? keys->sprite->Name() : std::string(), "Keys WASD");
    EXPECT_EQ(mouse->sprite ? mouse->sprite->Name() : std::string(), "Mouse Left");

    game.Play(0.7);  // half way through the fade: all four go down together
    EXPECT_TRUE(game.Active("Canvas/Start move UI"));
    for (Graphic* g : std::vector<Graphic*>{move, keys, click, mouse}) {
        EXPECT_GT(g->color.a, 0.3f);
        EXPECT_LT(g->color.a, 0.7f);
    }
    game.Play(0.6);  // past 6 s
    EXPECT_FALSE(game.Active("Canvas/Start move UI"));
    EXPECT_FLOAT_EQ(move->color.a, 0);
}

// ------------------------------------------------------------------------------ item hints

// The key from the clear safe: its hint comes with the pickup, stays 3 s, fades over 2 s and goes.
// Taking a key again in the same run shows nothing; a fresh load of the scene shows it again.
TEST(MainInterfaceItemHints, OncePerKindPerLoadOfTheScene) {
    const std::string hint = "Canvas/Once Tutorial/KEY";
    {
        SceneGame game(kMain);
        ASSERT_TRUE(game.Run(Script("ui_key")));  // ends 0.7 s after the click that took the key
        auto* group = game.Find(hint)->GetComponent<CanvasGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_FLOAT_EQ(group->Alpha(), 1);
        game.Play(2.0);
        EXPECT_FLOAT_EQ(group->Alpha(), 1);
        game.Play(1.5);  // about 1.2 s into the fade
        EXPECT_TRUE(game.Active(hint));
        EXPECT_GT(group->Alpha(), 0.2f);
        EXPECT_LT(group->Alpha(), 0.8f);
        game.Play(1.2);
        EXPECT_FALSE(game.Active(hint));

        // A second key taken by the same inventory (the first one went into the door's lock).
        auto* inventory = game::InventoryManager::Instance.Get();
        ASSERT_NE(inventory, nullptr);
        inventory->RemoveItem(game::ItemType::Key);
        inventory->AddItem(game::ItemType::Key);
        game.Play(0.1);
        EXPECT_TRUE(inventory->HasItem(game::ItemType::Key));
        EXPECT_FALSE(game.Active(hint));
    }
    SceneGame fresh(kMain);
    ASSERT_TRUE(fresh.Run(Script("ui_key")));
    EXPECT_TRUE(fresh.Active(hint));
}

// The hand light's hint brings the controls card ("F" ON/OFF, the wheel for brightness), which
// outlives the hint when the screwdriver's hint replaces it, and hides itself 5 s after it came.
TEST(MainInterfaceItemHints, FlashlightHintBringsTheControlsCardForFiveSeconds) {
    SceneGame game(kMain);
    game.PutPlayer(-5.2f, -7.2f, -90);
    ASSERT_TRUE(game.Run(Script("ui_flashlight")));  // ends one frame after the click
    const double shownAt = Time::GameTime();
    const std::string card = "Canvas/Once Tutorial/Flashlight Description";
    EXPECT_EQ(game.Find(card + "/ON/OFF/Label")->GetComponent<Text>()->text, "ON/OFF");
    EXPECT_EQ(game.Find(card + "/Adjust Brightness/Label")->GetComponent<Text>()->text, "Adjust Brightness");

    ASSERT_TRUE(game.Run(Script("ui_driver")));
    EXPECT_FALSE(game.Active("Canvas/Once Tutorial/Flashlight"));  // one hint at a time
    EXPECT_TRUE(game.Active(card));
    for (int i = 0; i < 7 * 60 && game.Active(card); ++i) game.Play(1.0 / 60);
    // 5 s shown, then the 0.3 s swell and shrink.
    EXPECT_NEAR(Time::GameTime() - shownAt, 5.3, 0.06);
    EXPECT_EQ(SoundsFrom(game, "Switch", card), 2);  // its pop-in and its hiding

    // Showing the hand light's hint object again leaves the card off: its activator fires once.
    game.Find("Canvas/Once Tutorial/Flashlight")->SetActive(true);
    game.Play(0.1);
    EXPECT_FALSE(game.Active(card));
}

// Every line of the five hints, with its title and quoted line.
TEST(MainInterfaceItemHints, EachKindHasItsTitleAndQuotedLine) {
    SceneGame game(kMain);
    struct Row {
        game::ItemType kind;
        const char *panel, *title, *line;
    };
    const Row rows[] = {
        {game::ItemType::Flashlight, "Flashlight", "FLASHLIGHT", "\"It shows you where not to go. But you will.\""},
        {game::ItemType::Key, "KEY", "KEY", "\"Opens a door. Not the one that matters.\""},
        {game::ItemType::Driver, "DRIVER", "DRIVER", "\"Fixes nothing. Reveals everything.\""},
        {game::ItemType::CD, "VELVET", "VELVET", "\"Your only way out. Or deeper in.\""},
        {game::ItemType::CrowBar, "CROW BAR", "CROW BAR", "\"Makes noise. Makes progress.\""},
    };
    auto* inventory = game::InventoryManager::Instance.Get();
    ASSERT_NE(inventory, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.panel);
        const std::string path = std::string("Canvas/Once Tutorial/") + row.panel;
        EXPECT_FALSE(game.Active(path));
        inventory->AddItem(row.kind);
        game.Play(0.1);
        EXPECT_TRUE(game.Active(path));
        EXPECT_EQ(game.Find(path + "/Title")->GetComponent<Text>()->text, row.title);
        EXPECT_EQ(game.Find(path + "/Line")->GetComponent<Text>()->text, row.line);
    }
    // The collar has no hint: taking it clears the one on screen.
    inventory->AddItem(game::ItemType::Leash);
    game.Play(0.1);
    EXPECT_FALSE(game.Active("Canvas/Once Tutorial/CROW BAR"));
}

// ------------------------------------------------------------------------------ popups

// Real panels switched on as their callers do: the pop-in from 0 over 0.15 s to the overshoot and
// back to 1 by 0.3 s with its clip, and, where the panel hides itself, the swell and shrink after
// its wait, with the hide clip, ending inactive.
TEST(MainInterfacePopups, PopInCurveAndSelfHidingOnThePanels) {
    struct Row {
        const char* path;
        float bounce;
        const char* clip;  // "" for none
        float hideAfter;   // < 0: stays
    };
    const Row rows[] = {
        {"Canvas/Trigger Popup/Room Popup", 1.1f, "Switch", 4},
        {"Canvas/Trigger Popup/Flashlight Popup", 1.1f, "Switch", 4},
        {"Canvas/Card UI/Quest Popup", 1.1f, "Switch", 4},
        {"Canvas/Card UI/Done", 1.1f, "Switch", 8},
        {"Canvas/Once Tutorial/Flashlight Description", 1.1f, "Switch", 5},
        {"Canvas/Door Lock UI", 1.1f, "Switch", -1},
        {"Canvas/Ending A", 1.1f, "Switch", -1},
        {"Canvas/Ending B", 1.1f, "Switch", -1},
        {"Canvas/Sliding Puzzle UI", 1.05f, "Pickup_Object", -1},
        {"Canvas/WordSearch Puzzle UI", 1.1f, "PaperGrab", -1},
        {"Canvas/Paper room 1", 1.1f, "", -1},
        {"Canvas/KEY CARD/CARD 23", 1.1f, "", -1},
        {"Canvas/FINAL HINT 2", 1.1f, "", -1},
        {"Canvas/Character Hint UI/Pell", 1.1f, "", -1},
    };
    // All switched on in the same frame, each scale sampled every frame for 8.6 s.
    SceneGame game(kMain);
    game.Play(0.1);
    for (const Row& row : rows) {
        SceneObject* panel = game.Find(row.path);
        ASSERT_NE(panel, nullptr) << row.path;
        ASSERT_FALSE(panel->ActiveSelf()) << row.path;
    }
    game.sounds.clear();
    for (const Row& row : rows) game.Find(row.path)->SetActive(true);
    const double dt = tools::ScriptRunner::kFrameSeconds;
    std::vector<std::vector<float>> scales(std::size(rows));
    std::vector<std::vector<bool>> active(std::size(rows));
    for (int frame = 0; frame < 8.6 / dt; ++frame) {
        game.Play(dt);
        for (size_t i = 0; i < std::size(rows); ++i) {
            scales[i].push_back(ScaleOf(game, rows[i].path));
            active[i].push_back(game.Find(rows[i].path)->ActiveSelf());
        }
    }
    auto at = [&](double seconds) { return static_cast<size_t>(seconds / dt); };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.path);
        const std::vector<float>& s = scales[i];
        EXPECT_LT(s[0], 0.5f * row.bounce);
        auto peak = std::max_element(s.begin(), s.begin() + at(0.34));
        EXPECT_NEAR(*peak, row.bounce, 1e-4f);
        EXPECT_NEAR((peak - s.begin()) * dt, 0.15, 0.04);
        EXPECT_FLOAT_EQ(s[at(0.34)], 1);
        const int hides = row.hideAfter < 0 ? 0 : 1;
        EXPECT_EQ(SoundsFrom(game, row.clip, row.path), *row.clip ? 1 + hides : 0);
        if (row.hideAfter < 0) {
            EXPECT_TRUE(active[i].back());
            EXPECT_FLOAT_EQ(s.back(), 1);
            continue;
        }
        EXPECT_TRUE(active[i][at(row.hideAfter - 0.05)]);
        EXPECT_FLOAT_EQ(s[at(row.hideAfter - 0.05)], 1);
        auto swell = std::max_element(s.begin() + at(row.hideAfter - 0.05), s.end());
        EXPECT_NEAR(*swell, 1.1f, 1e-4f);
        EXPECT_NEAR((swell - s.begin()) * dt, row.hideAfter + 0.15, 0.04);
        EXPECT_FALSE(active[i][at(row.hideAfter + 0.35)]);
        EXPECT_FLOAT_EQ(s.back(), 0);
    }
}

// ------------------------------------------------------------------------------ buttons

// The pause menu's buttons rest dimmed (200 of 255, the options' Back 235) at their sizes, and each
// click and hover is heard once, from the scripts' player, with the menu's clips (a second player
// on the same buttons would double them); the card screens' PICK UP buttons have their own player
// with the paper clip.
TEST(MainInterfaceButtons, PauseMenuAndPickUpSoundsAndEffects) {
    SceneGame game(kMain);
    ASSERT_TRUE(game.Run("frames 2\nkey press tab\nframes 2\n"));
    auto alpha = [&](const std::string& path) { return game.Find(path)->GetComponent<Image>()->color.a; };
    EXPECT_NEAR(alpha("Canvas/ESC UI/Main Panel/Resume Game"), 200.0f / 255, 1e-3f);
    EXPECT_FLOAT_EQ(ScaleOf(game, "Canvas/ESC UI/Main Panel/Resume Game"), 1);
    game.sounds.clear();
    ASSERT_TRUE(game.Run(Script("ui_pause_buttons")));
    EXPECT_EQ(game.Count("Switch"), 3);
    EXPECT_EQ(game.Count("KeypadClick"), 3);
    EXPECT_EQ(SoundsFrom(game, "Switch", "Scripts/ButtonAudioPlayer ESC"), 3);
    EXPECT_EQ(game.Count("CLICK") + game.Count("HIGHLIGHT"), 0);
    // The two Back buttons, one clicked on the way (the panel switch set it back to rest).
    for (const char* back : {"Canvas/ESC UI/How to Play Panel/Back ", "Canvas/ESC UI/Options Panel/Back "})
        EXPECT_FLOAT_EQ(ScaleOf(game, back), 0.7f) << back;
    EXPECT_NEAR(alpha("Canvas/ESC UI/How to Play Panel/Back "), 200.0f / 255, 1e-3f);
    EXPECT_NEAR(alpha("Canvas/ESC UI/Options Panel/Back "), 235.0f / 255, 1e-3f);

    ASSERT_TRUE(game.Run("key press tab\nframes 2\n"));
    // The screen as the world card shows it: on, with the pointer free.
    game.Find("Canvas/KEY CARD/CARD 05")->SetActive(true);
    Cursor::SetLockState(CursorLockMode::None);
    game.Play(0.5);
    game.sounds.clear();
    ASSERT_TRUE(game.Run("click \"Canvas/KEY CARD/CARD 05/PICK UP 03\"\nframes 2\n"));
    EXPECT_EQ(SoundsFrom(game, "PaperGrab", "Scripts/ButtonAudioPlayer PICK UP"), 1);
    EXPECT_EQ(SoundsFrom(game, "KeypadClick", "Scripts/ButtonAudioPlayer PICK UP"), 1);
    EXPECT_EQ(game.Count("Switch"), 0);
    EXPECT_FALSE(game.Active("Canvas/KEY CARD/CARD 05"));
}

}  // namespace
}  // namespace kv::test
