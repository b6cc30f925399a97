// The main scene as shipped, from the player's side: the start, the chosen character's panel, the
// pause menu's return to the title and a fresh start, and the two ending questions with their
// sequences. kvplay scripts drive the input; the test reads the state the scripts cannot reach.
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/flow/SelectedCharacterManager.h"
#include "game/player/InventoryManager.h"
#include "game/player/SimpleFirstPersonController.h"
#include "game/puzzles/CustomWordSearchController.h"
#include "game/puzzles/KeypadManagerLite.h"
#include "game/puzzles/PadlockPuzzle.h"
#include "game/puzzles/SafeBox.h"
#include "game/puzzles/ShutterPuzzleManager.h"
#include "game/puzzles/SlidingPuzzleController.h"
#include "game/world/CDCollectorManager.h"
#include "game/world/QuestKeycardCollector.h"
#include "tests/support/SceneGame.h"

#include <sstream>
#include <string>

namespace kv::test {
namespace {

constexpr const char* kMain = "03 Main Scene";
constexpr const char* kCharacters[] = {"Tavo", "Mirel", "Kest", "Oren", "Dalvi", "Pell", "Brisa"};

using Game = SceneGame;

// From the title through the selection of `index` and the loading screen into the main scene.
std::string RoadFromSelection(int index) {
    std::ostringstream s;
    s << "click \"Canvas/default image/0" << index + 1 << " " << kCharacters[index] << "\"\n"
      << "wait 0.6\nclick \"Canvas/POPUP/Select Pop-Up/YES\"\nwait 3\nexpect scene \"99 Loading Scene\"\n"
      << "wait 12\nexpect scene \"03 Main Scene\"\nframes 2\n";
    return s.str();
}

void ExpectCharacterShown(Game& game, int index) {
    for (int i = 0; i < 7; ++i) {
        std::string who = kCharacters[i];
        EXPECT_EQ(game.Active("Canvas/Player UI/Portrait/" + who), i == index) << who;
        EXPECT_EQ(game.Active("Canvas/Player UI/Name/" + who), i == index) << who;
    }
}

TEST(MainStart, ThePlayerStandsAtItsAnchorFacingTheKeyDoorAndWalksAtOnce) {
    game::PlayerControlBlocker::IsBlocked = true;  // as a scene left mid-puzzle would leave it
    Game game(kMain);
    ASSERT_TRUE(game.Run("frames 2\n"));
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    SceneObject* player = game.Find("Player");
    ASSERT_NE(player, nullptr);
    Vec3 start = player->GetTransform().Position();
    EXPECT_NEAR(start.x, 6, 0.05);
    EXPECT_NEAR(start.y, 6, 0.05);
    EXPECT_NEAR(start.z, -13, 0.05);
    Vec3 forward = player->GetTransform().Forward();
    EXPECT_NEAR(forward.x, -1, 1e-3);
    EXPECT_EQ(game.host->GetRuntime().CursorLock(), CursorLockMode::Locked);
    EXPECT_TRUE(game.Active("Canvas/aim"));
    EXPECT_TRUE(game.Active("Canvas/Inventory/item necklace"));
    EXPECT_FALSE(game.Active("Canvas/Inventory/item handlight"));
    EXPECT_FALSE(game.Active("Canvas/ESC UI"));

    // Half a second of W at 3 m/s, with the first cement step at once.
    ASSERT_TRUE(game.Run("key down w\nwait 0.5\nkey up w\nframes 1\n"));
    EXPECT_NE(game.log.str().find("sound \"Footstep_Cement_01\" at Player"), std::string::npos) << game.log.str();
    Vec3 walked = player->GetTransform().Position() - start;
    EXPECT_NEAR(walked.x, -1.5, 0.1);
    // Started on its own: the fallback chooses the first character.
    ExpectCharacterShown(game, 0);
}

class ChosenCharacter : public ::testing::TestWithParam<int> {};

TEST_P(ChosenCharacter, IsTheOneThePanelShows) {
    Game game("02 Character Select");
    ASSERT_TRUE(game.Run(RoadFromSelection(GetParam())));
    ExpectCharacterShown(game, GetParam());
}

INSTANTIATE_TEST_SUITE_P(SelectionToMainScene, ChosenCharacter, ::testing::Values(3, 6));

// Everything a play-through changes, as far as the scene holds it.
void ChangeEverything(Game& game) {
    ASSERT_NE(game::InventoryManager::Instance.Get(), nullptr);
    game::InventoryManager::Instance->AddItem(game::ItemType::Key);
    game::InventoryManager::Instance->AddItem(game::ItemType::CD);
    if (game::CDCollectorManager* cds = game::CDCollectorManager::Instance.Get()) cds->CollectCD(3);
    game.EachInScene<game::QuestKeycardCollector>([](game::QuestKeycardCollector& q, const std::string&) {
        q.CollectKeycard(0);
        q.CollectKeycard(5);
    });
    game.EachInScene<game::SafeBox>([](game::SafeBox& safe, const std::string&) { safe.Interact(); });
    game.EachInScene<game::KeypadManagerLite>(
        [](game::KeypadManagerLite& keypad, const std::string&) { keypad.AddDigit("7"); });
    AudioListener::SetVolume(0.3f);
    game.Find("Player")->GetComponent<game::SimpleFirstPersonController>()->mouseSensitivity = 1.7f;
}

// kvplay expectations that every puzzle of the scene stands unsolved and every safe shut.
std::string PuzzlesAtRest(Game& game) {
    std::ostringstream s;
    auto unsolved = [&s](const char* type) {
        return [&s, type](auto&, const std::string& path) {
            s << "expect field \"" << path << "\" " << type << ".isSolved false\n";
        };
    };
    game.EachInScene<game::PadlockPuzzle>(unsolved("PadlockPuzzle"));
    game.EachInScene<game::SlidingPuzzleController>(unsolved("SlidingPuzzleController"));
    game.EachInScene<game::CustomWordSearchController>(unsolved("CustomWordSearchController"));
    game.EachInScene<game::ShutterPuzzleManager>(unsolved("ShutterPuzzleManager"));
    game.EachInScene<game::SafeBox>([&s](game::SafeBox&, const std::string& path) {
        s << "expect field \"" << path << "\" SafeBox.isOpened false\n";
    });
    game.EachInScene<game::KeypadManagerLite>([&s](game::KeypadManagerLite&, const std::string& path) {
        s << "expect field \"" << path << "\" KeypadManagerLite.currentInput \"\"\n";
    });
    return s.str();
}

// Every button of the menu by the pointer; a press on the middle of the sensitivity track sets 1.
TEST(PauseMenu, ButtonsAndSlidersReachTheirTargets) {
    Game game(kMain);
    const char* script = R"(frames 2
key press tab
frames 1
expect field "Scripts/ESC Manager" GamePauseManager.isPaused true
click "Canvas/ESC UI/Main Panel/How to Play"
frames 1
expect active "Canvas/ESC UI/How to Play Panel"
expect inactive "Canvas/ESC UI/Main Panel"
click "Canvas/ESC UI/How to Play Panel/Back "
frames 1
expect active "Canvas/ESC UI/Main Panel"
click "Canvas/ESC UI/Main Panel/Options"
frames 1
expect active "Canvas/ESC UI/Options Panel"
expect field "Canvas/ESC UI/Options Panel/Volume" Slider.value 1
expect field "Canvas/ESC UI/Options Panel/Mouse Sensitivity" Slider.value 0.5
click "Canvas/ESC UI/Options Panel/Mouse Sensitivity"
frames 1
expect field Player SimpleFirstPersonController.mouseSensitivity 1
click "Canvas/ESC UI/Options Panel/Back "
frames 1
click "Canvas/ESC UI/Main Panel/Resume Game"
frames 1
expect inactive "Canvas/ESC UI"
expect field "Scripts/ESC Manager" GamePauseManager.isPaused false
)";
    EXPECT_TRUE(game.Run(script));
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_NE(game.log.str().find("sound \"Switch\" at Scripts/ButtonAudioPlayer ESC"), std::string::npos);
}

TEST(PauseMenu, BackToMainMenuThenANewStartBeginsTheEscapeAfresh) {
    Game game("02 Character Select");
    ASSERT_TRUE(game.Run(RoadFromSelection(5)));
    std::string rest = PuzzlesAtRest(game);
    ChangeEverything(game);
    // The change took: the same expectations fail on the first visit where a safe was opened.
    tools::ScriptRunner probe(game.host->GetRuntime(), game.log, game.hooks);
    if (rest.find("SafeBox") != std::string::npos) {
        EXPECT_FALSE(probe.Run("frames 1\n" + rest));
    }

    ASSERT_TRUE(
        game.Run("key press tab\nframes 1\n"
                 "expect active \"Canvas/ESC UI/Main Panel\"\n"
                 "expect field \"Scripts/ESC Manager\" GamePauseManager.isPaused true\n"
                 "click \"Canvas/ESC UI/Main Panel/Back to Main Menu\"\n"
                 "wait 0.5\nexpect scene \"01 MAIN MENU\"\n"))
        << game.log.str();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1);
    ASSERT_NE(game::SelectedCharacterManager::Instance.Get(), nullptr);
    EXPECT_EQ(game::SelectedCharacterManager::Instance->selectedCharacterIndex, -1);

    ASSERT_TRUE(game.Run("click \"Canvas/START BUTTON\"\nwait 4.6\nexpect scene \"02 Character Select\"\n" +
                         RoadFromSelection(2)))
        << game.log.str();
    ExpectCharacterShown(game, 2);
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_FALSE(game.Active("Canvas/ESC UI"));
    ASSERT_NE(game::InventoryManager::Instance.Get(), nullptr);
    for (auto item : {game::ItemType::Key, game::ItemType::CD})
        EXPECT_FALSE(game::InventoryManager::Instance->HasItem(item)) << static_cast<int>(item);
    EXPECT_FALSE(game.Active("Canvas/Inventory/item key"));
    EXPECT_FALSE(game.Active("Canvas/Inventory/Item CD"));
    if (game::CDCollectorManager* cds = game::CDCollectorManager::Instance.Get()) {
        EXPECT_EQ(cds->CollectedCount(), 0);
    }
    game.EachInScene<game::QuestKeycardCollector>(
        [](game::QuestKeycardCollector& q, const std::string& path) { EXPECT_EQ(q.GetCollectedCount(), 0) << path; });
    EXPECT_FLOAT_EQ(game.Find("Player")->GetComponent<game::SimpleFirstPersonController>()->mouseSensitivity, 0.5f);
    // The puzzles of the fresh scene, by the paths the first visit had.
    EXPECT_TRUE(game.Run(rest + "expect field Player SimpleFirstPersonController.mouseSensitivity 0.5\n"));
}

struct Ending {
    const char* letter;
    const char* result;
    std::function<void(Game&)> meetCondition;
};

void GiveCd(Game&) { game::InventoryManager::Instance->AddItem(game::ItemType::CD); }

// Seven cards on the scene's card quest; a bare collector stands in while the maze has none.
void GiveSevenCards(Game&) {
    game::QuestKeycardCollector* quest = SceneObject::FindObjectOfType<game::QuestKeycardCollector>();
    if (!quest) quest = SceneObject::Create("Card Quest Stand-in")->AddComponent<game::QuestKeycardCollector>();
    for (int i = 0; i < 7; ++i) quest->CollectKeycard(i);
}

void GiveEverythingButTheCd(Game& game) {
    GiveSevenCards(game);
    for (auto item : {game::ItemType::Key, game::ItemType::Driver, game::ItemType::Flashlight, game::ItemType::CrowBar})
        game::InventoryManager::Instance->AddItem(item);
}

class Endings : public ::testing::TestWithParam<Ending> {};

// The player stands before the exit door (as if it had walked the maze), aims at it and clicks:
// the door's paper hint opens the question, locks the player and frees the cursor.
void OpenQuestion(Game& game, const std::string& letter) {
    SceneObject* player = game.Find("Player");
    const float z = letter == "A" ? -51 : -59;
    player->GetTransform().SetPosition(Vec3{106.3f, 6.03f, z});
    const std::string door = "Room 05 / MAZE/Ending/Ending " + letter + "/Ending Door " + letter + "/door";
    ASSERT_TRUE(game.Run("frames 1\naim \"" + door +
                         "\"\nframes 1\nmouse click left\nframes 1\n"
                         "expect active \"Canvas/Ending " +
                         letter + "\"\n"))
        << game.log.str();
    EXPECT_TRUE(game::PlayerControlBlocker::IsBlocked);
}

TEST_P(Endings, RefuseWithoutTheirConditionAndPlayTheirSequenceWithIt) {
    const Ending& e = GetParam();
    const std::string popup = std::string("Canvas/Ending ") + e.letter;
    const std::string timeline = std::string("Ending Timeline/Ending ") + e.letter + " Timeline";
    Game game(kMain);
    ASSERT_TRUE(game.Run("frames 2\n"));

    // Without the condition (ending A: every card but no CD; ending B: no cards): closed with the
    // error clip and the player free again; NO closes it too, silently.
    if (std::string(e.letter) == "A") GiveEverythingButTheCd(game);
    OpenQuestion(game, e.letter);
    ASSERT_TRUE(game.Run("click \"" + popup + "/YES\"\nframes 1\nexpect inactive \"" + popup + "\"\n"));
    EXPECT_NE(game.log.str().find("sound \"ENDING ERROR\""), std::string::npos) << game.log.str();
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_EQ(game.host->GetRuntime().CursorLock(), CursorLockMode::Locked);
    EXPECT_FALSE(game.Active(timeline));
    OpenQuestion(game, e.letter);
    ASSERT_TRUE(game.Run("click \"" + popup + "/NO\"\nframes 1\nexpect inactive \"" + popup + "\"\n"));
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);

    // With it: 2 s of fade under the open question, 1 s of black, then the sequence with the
    // player and the main canvas off, and the result scene at the sequence's load time.
    e.meetCondition(game);
    OpenQuestion(game, e.letter);
    Image* fade = game.Find("Canvas/Fade IN")->GetComponent<Image>();
    ASSERT_TRUE(game.Run("click \"" + popup + "/YES\"\nwait 1\n"));
    EXPECT_NEAR(fade->color.a, 0.5f, 0.05f);
    EXPECT_TRUE(game.Active(popup));
    ASSERT_TRUE(
        game.Run("wait 1.1\nexpect inactive \"" + timeline + "\"\nwait 0.85\nexpect inactive \"" + timeline + "\"\n"))
        << game.log.str();
    EXPECT_FLOAT_EQ(fade->color.a, 1);
    ASSERT_TRUE(
        game.Run("wait 0.1\nexpect active \"" + timeline + "\"\nexpect inactive Player\nexpect inactive Canvas\n"))
        << game.log.str();
    EXPECT_TRUE(game.Active(timeline + "/Timeline Camera"));

    const float load = std::string(e.letter) == "A" ? 16.667f : 28.333f;
    std::ostringstream s;
    s << "wait " << load - 0.15f << "\nexpect scene \"03 Main Scene\"\nwait 0.4\nexpect scene \"" << e.result << "\"\n";
    ASSERT_TRUE(game.Run(s.str()));
    EXPECT_NE(game.log.str().find("sound \"Keycard_Granted\""), std::string::npos);
    EXPECT_NE(game.log.str().find("sound \"Door Metal\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothDoors, Endings,
                         ::testing::Values(Ending{"A", "04-1 Ending A", GiveCd},
                                           Ending{"B", "04-2 Ending B", GiveSevenCards}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.letter); });

}  // namespace
}  // namespace kv::test
