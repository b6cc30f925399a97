// Room 02 of "03 Main Scene" as shipped: every wired object at its path with its component, and
// each way to a CD piece played by input (aiming, clicks and drags on the panels; scripts/). The
// player is set down in front of each piece of furniture; walking there is the playthrough's part.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/flow/SelectedCharacterManager.h"
#include "game/puzzles/HintUIController.h"
#include "game/puzzles/PadlockPuzzle.h"
#include "game/puzzles/PuzzleAnswers.h"
#include "tests/support/SceneGame.h"

#include <string>
#include <vector>

namespace kv::test {
namespace {

std::string ReadScript(const std::string& name) { return ReadTextFile(std::string(KV_ROOM02_SCRIPTS) + "/" + name); }

// The main scene started on its own (the fallback picks Tavo), scripts run on its runtime.
struct MainScene : SceneGame {
    explicit MainScene(int character = 0) : SceneGame("03 Main Scene") {
        // Awake has run (the fallback holder exists); Start, which reads the choice, has not.
        if (game::SelectedCharacterManager* holder = game::SelectedCharacterManager::Instance.Get())
            holder->selectedCharacterIndex = character;
        else ADD_FAILURE() << "no character holder after the main scene woke";
    }

    // Sets the player down on the floor of Room 02 at (x, z); `aim` turns it from there.
    void StandAt(float x, float z) {
        SceneObject* player = Find("Player");
        ASSERT_NE(player, nullptr);
        player->GetTransform().SetPosition({x, 6.02f, z});
        ASSERT_TRUE(Run("frames 3\n"));
    }
    std::string CounterText() {
        SceneObject* o = Find("Canvas/CD total UI/Text (TMP)");
        Text* text = o ? o->GetComponent<Text>() : nullptr;
        return text ? text->text : "(no counter text)";
    }
};

bool HasComponent(SceneObject& o, const std::string& type) {
    for (const auto& c : o.Components())
        if (c->TypeName() == type) return true;
    return false;
}

TEST(Room02, EveryWiredObjectIsAtItsPathWithItsComponent) {
    MainScene scene;
    const std::string ip = "Room 02/Interact Props/";
    std::vector<std::pair<std::string, std::string>> wired = {
        {ip + "Handlight", "InteractableFlashlight"},
        {ip + "screwdriver", "DriverPickup"},
        {ip + "paper 2-1", "PaperHintByCharacter"},
        {ip + "Trunk/chest_top/Padlock", "PadlockPuzzle"},
        {ip + "SafeSmall/small safe door cube", "WordSearchPuzzleTrigger"},
        {ip + "safe 3/DOOR", "SlidingPuzzleController"},
        {ip + "Wardrobe_02/Wardrobe_02_Door_LOD0", "DrawerNeedDriver"},
        {ip + "Digital Lock", "InteractableKeypad"},
        {ip + "Interior_Wall_Door_01 (5)/Interior_Door_01_LOD0", "AutoDoorByKeypad"},
        {ip + "Wardrobe_01/Wardrobe_Door_01_LOD0", "InteractableDrawer"},
        {ip + "Wardrobe_01/Wardrobe_Door_02_LOD0", "InteractableDrawer"},
        {ip + "Wardrobe_01 (1)/Wardrobe_Door_01_LOD0", "InteractableDrawer"},
        {ip + "Wardrobe_01 (1)/Wardrobe_Door_02_LOD0", "InteractableDrawer"},
        {"Scripts/CDCollectorManager", "CDCollectorManager"},
        {"Scripts/WordSearchManager", "CustomWordSearchController"},
        {"Canvas/Door Lock UI", "KeypadManagerLite"},
        {"Canvas/FINAL HINT 4", "CDPieceInteract"},
        {"Canvas/PadLock UI/Back To Room", "BackToMapButton"},
    };
    for (int n = 1; n <= 4; ++n) {
        wired.push_back({ip + "KV BROKEN CD " + std::to_string(n), "PaperHint"});
        wired.push_back({"Canvas/FINAL HINT " + std::to_string(n), "HintUIController"});
    }
    for (char wheel : std::string("ABCD")) {
        wired.push_back({ip + "Trunk/chest_top/Padlock/Wheel " + wheel, "DigitSlot"});
        wired.push_back({std::string("Canvas/PadLock UI/Slot ") + wheel, "DigitSlotButton"});
    }
    for (int t = 1; t <= 8; ++t)
        wired.push_back({"Canvas/Sliding Puzzle UI/Tiles/TILE " + std::to_string(t), "SlidingTile"});
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            wired.push_back({"Canvas/WordSearch Puzzle UI/Grid/Cell " + std::to_string(x) + " " + std::to_string(y),
                             "CustomLetterCell"});
    for (const auto& [path, type] : wired) {
        SceneObject* o = scene.Find(path);
        if (!o) {
            ADD_FAILURE() << "no object at " << path;
            continue;
        }
        EXPECT_TRUE(HasComponent(*o, type)) << path << " has no " << type;
    }
    for (const char* path : {"Room 02/PADLOCK CAMERA TRANSFORM", "Room 02/CD/CD 01", "Room 02/CD/CD 03",
                             "Room 02/CD/CD 02/CD 02-7", "Room 02/CD/CD 04/CD 04-7", "Canvas/CD total UI/Text (TMP)",
                             "Canvas/Character Hint UI/Brisa", "Canvas/Sliding Puzzle UI/Clear Flash"})
        EXPECT_NE(scene.Find(path), nullptr) << path;

    // Pieces 2 and 4 have one picture per character; only the fourth screen counts its piece.
    for (int n = 1; n <= 4; ++n) {
        SceneObject* screen = scene.Find("Canvas/FINAL HINT " + std::to_string(n));
        ASSERT_NE(screen, nullptr);
        auto* hint = screen->GetComponent<game::HintUIController>();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->characterHintSprites.size(), (n == 2 || n == 4) ? 7u : 1u) << n;
        EXPECT_EQ(HasComponent(*screen, "CDPieceInteract"), n == 4) << n;
        EXPECT_FALSE(screen->ActiveSelf()) << n;
    }
}

TEST(Room02, TheKeypadOpensItsDoorWithEveryPieceMissing) {
    MainScene scene;
    scene.StandAt(-4.75f, -20.7f);
    EXPECT_TRUE(scene.Run(ReadScript("keypad.kvplay")));
    EXPECT_EQ(scene.CounterText(), "0/4");
    SceneObject* leaf = scene.Find("Room 02/Interact Props/Interior_Wall_Door_01 (5)/Interior_Door_01_LOD0");
    ASSERT_NE(leaf, nullptr);
    // Swung -90 degrees about its hinge: the leaf now lies along the opening's west jamb.
    EXPECT_NEAR(leaf->GetTransform().EulerAngles().y, 270, 0.5f);
}

TEST(Room02, TheFourthPieceCountsWhenItsScreenFirstOpens) {
    MainScene scene;
    scene.StandAt(-8.6f, -2.1f);
    EXPECT_TRUE(scene.Run(ReadScript("wardrobe_locked.kvplay")));
    scene.StandAt(-6.3f, -8.3f);
    EXPECT_TRUE(scene.Run(ReadScript("tools.kvplay")));
    scene.StandAt(-8.6f, -2.1f);
    EXPECT_TRUE(scene.Run(ReadScript("wardrobe_piece4.kvplay")));
    EXPECT_EQ(scene.CounterText(), "1/4");
    const std::string counted = "[CDPieceInteract] CD 3 collected on UI open.";
    size_t first = scene.log.str().find(counted);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(scene.log.str().find(counted, first + 1), std::string::npos) << "counted twice";
}

TEST(Room02, TheWordSearchAndTheSlidingTilesRevealTheirPieces) {
    MainScene scene;
    scene.StandAt(-10.3f, -3.6f);
    EXPECT_TRUE(scene.Run(ReadScript("wordsearch.kvplay")));
    // The second piece's screen shows the selected character's picture.
    EXPECT_NE(scene.log.str().find("Image.sprite = CD Piece 2 Tavo"), std::string::npos) << scene.log.str();
    scene.StandAt(-10.3f, -12.4f);
    EXPECT_TRUE(scene.Run(ReadScript("sliding.kvplay")));
    EXPECT_EQ(scene.CounterText(), "2/4");
}

// Furniture leaves every usable thing within reach of the floor, and the opened keypad door lets the
// body through to the next room.
TEST(Room02, EveryUsableThingIsReachedOnFootAndTheKeypadDoorLetsThrough) {
    MainScene scene;
    scene.StandAt(-1.0f, -8.0f);
    EXPECT_TRUE(scene.Run(ReadScript("walk_room.kvplay")));
    SceneObject* player = scene.Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_LT(player->GetTransform().Position().z, -22.2f) << "still in Room 02";
}

// The padlock reads the selected character: Tavo's code starts with 0 (wheel A stays), Mirel's not.
class Room02Padlock : public ::testing::TestWithParam<int> {};

TEST_P(Room02Padlock, OpensOnTheSelectedCharactersCode) {
    int character = GetParam();
    std::string_view code = game::PuzzleAnswers::kPadlockCodes[static_cast<size_t>(character)];
    MainScene scene(character);
    std::string wheels;
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < code[i] - '0'; ++c)
            wheels += std::string("click Canvas/PadLock UI/Slot ") + "ABCD"[i] + "\n";
    std::string script = ReadScript("padlock.kvplay");
    script.replace(script.find("WHEELS\n"), 7, wheels);
    scene.StandAt(-10.3f, -7.0f);
    EXPECT_TRUE(scene.Run(script));
    EXPECT_EQ(scene.CounterText(), "1/4");
}

INSTANTIATE_TEST_SUITE_P(TavoAndMirel, Room02Padlock, ::testing::Values(0, 1));

}  // namespace
}  // namespace kv::test
