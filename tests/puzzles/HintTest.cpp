/*
 * Plays through a puzzle scene with safes, paper hints and hint screens that depend on the
 * selected character. The tests act as the player would, through Use on world objects and Click on
 * screen buttons, then check screens, sounds, rotations and log lines. Opening a hint sets the
 * shared PlayerControlBlocker flag and frees the cursor, and the Back To Room button undoes both.
 * The character has to be chosen before a hint is opened, because the picture or screen is picked
 * at that moment.
 */
#include "engine/physics/CharacterController.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/flow/SelectedCharacterManager.h"
#include "game/puzzles/HintUIController.h"
#include "game/puzzles/SafeBox.h"
#include "tests/puzzles/PuzzleFixture.h"

namespace kv::test {
namespace {

struct Hints : PuzzleWorld {
    // Runs one frame so that the scene's components have started before a test touches them.
    Hints() : PuzzleWorld("Puzzle Hints", "hints.json") { Frames(1); }
    // Writes through the static Instance, so it needs a loaded scene. The index is not checked,
    // which lets tests pass values such as -1 or 9.
    void Choose(int index) { game::SelectedCharacterManager::Instance->selectedCharacterIndex = index; }
    std::string Picture(const std::string& screen) {
        Sprite* s = Get<Image>("Canvas/" + screen + "/Picture")->sprite;
        return s ? s->Name() : "";
    }
    // Lists the active screens in ascending order. Comparing the whole list catches an extra
    // screen as well as a missing one.
    std::vector<int> CharacterScreensShown() {
        std::vector<int> shown;
        for (int k = 0; k < 7; ++k)
            if (Active("Canvas/Character Hints/Character Hint UI " + std::to_string(k))) shown.push_back(k);
        return shown;
    }
};

TEST(SafeBox, ADecoyOnlyRefusesAndTheRightSafeSwingsOnce) {
    Hints h;
    Quat decoy = h.Find("safe (RED)")->GetTransform().Rotation();
    // Each try has to sound again, and the rotation is compared exactly, so a decoy may not move
    // at all.
    for (int i = 0; i < 5; ++i) h.Use("safe (RED)");
    h.Seconds(1);
    EXPECT_EQ(h.Count("SafeTry"), 5);
    EXPECT_EQ(h.Find("safe (RED)")->GetTransform().Rotation(), decoy);
    EXPECT_FALSE(h.Get<game::SafeBox>("safe (RED)")->IsOpened());

    h.Use("safe (CLEAR)");
    EXPECT_EQ(h.Count("Safe Box Open"), 1);
    h.Frames(14);  // 0.25 s: about half way
    EXPECT_LT(Angle(h.Find("safe (CLEAR)")->GetTransform().Rotation(), Euler(0, 0, -45)), 3.0f);
    // 14 + 17 = 31 frames, just over half a second, by which time the turn must have ended at -90
    // degrees.
    h.Frames(17);
    EXPECT_LT(Angle(h.Find("safe (CLEAR)")->GetTransform().Rotation(), Euler(0, 0, -90)), 0.01f);
    // Using an open safe must neither replay the sound nor turn the door further.
    h.Use("safe (CLEAR)");
    h.Seconds(1);
    EXPECT_EQ(h.Count("Safe Box Open"), 1);
    EXPECT_LT(Angle(h.Find("safe (CLEAR)")->GetTransform().Rotation(), Euler(0, 0, -90)), 0.01f);
}

TEST(SafeBox, NothingHappensWhileThePlayerIsBlocked) {
    Hints h;
    // Sets the flag directly with no screen open, so the refusal has to come from the flag itself.
    // The empty sound list rules out the refusal sound too.
    game::PlayerControlBlocker::IsBlocked = true;
    h.Use("safe (CLEAR)");
    h.Use("safe (BLUE)");
    EXPECT_TRUE(h.sounds.empty());
    EXPECT_FALSE(h.Get<game::SafeBox>("safe (CLEAR)")->IsOpened());
}

TEST(PaperHint, OpensItsScreenBlocksOtherUsesAndOpensAgainAfterClosing) {
    Hints h;
    h.Use("Paper room 1");
    EXPECT_TRUE(h.Active("Canvas/Paper Hint UI"));
    EXPECT_TRUE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_EQ(h.Count("Paper"), 1);
    EXPECT_TRUE(h.Get<CharacterController>("Player")->Enabled());  // the lock alone holds the player
    h.Use("CD Piece 2");                                           // refused while the first hint is open
    h.Use("safe (CLEAR)");
    EXPECT_FALSE(h.Active("Canvas/CD Hint UI"));
    EXPECT_FALSE(h.Get<game::SafeBox>("safe (CLEAR)")->IsOpened());
    h.Frames(1);
    h.Click("Canvas/Paper Hint UI/Back To Room");
    EXPECT_FALSE(h.Active("Canvas/Paper Hint UI"));
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    h.Use("Paper room 1");
    EXPECT_TRUE(h.Active("Canvas/Paper Hint UI"));
}

TEST(HintUIController, ShowsTheSelectedCharactersPictureOrTheOnlyOne) {
    struct Case {
        int character;
        const char* picture;  // on the seven-picture screen
        bool warned;
    };
    // The screen has pictures for 0 to 6, so 7 and -1 lie just outside either end: they must leave
    // the picture alone and log a warning.
    for (const Case& c : {Case{3, "Hint 3", false}, Case{0, "Hint 0", false}, Case{6, "Hint 6", false},
                          Case{7, "Old", true}, Case{-1, "Old", true}}) {
        Hints h;
        // Puts in a known sprite first, so an untouched picture can be told from one that was set
        // or cleared.
        h.Get<Image>("Canvas/CD Hint UI/Picture")->sprite = AssetCatalog::Global().Find<Sprite>("Old");
        h.Choose(c.character);
        h.Use("CD Piece 2");
        EXPECT_EQ(h.Picture("CD Hint UI"), c.picture) << c.character;
        std::string warning = "[HintUIController] 인덱스 " + std::to_string(c.character) +
                              "에 해당하는 힌트 이미지가 없거나 null입니다.";
        EXPECT_EQ(h.Logged(warning), c.warned) << c.character;
        // This screen is opened without a paper, so it has to pick its picture on activation. With
        // a single picture the index does not matter, not even 7 or -1.
        h.Find("Canvas/One Picture UI")->SetActive(true);
        EXPECT_EQ(h.Picture("One Picture UI"), "Hint All") << c.character;
    }
}

TEST(PaperHintByCharacter, ShowsOnlyTheSelectedCharactersScreenWithTheSharedBackButton) {
    for (int character : {3, 0, 9}) {
        Hints h;
        h.Choose(character);
        EXPECT_FALSE(h.Active("Canvas/Character Hints/Back To Room"));
        h.Use("Character Paper");
        std::vector<int> want;
        // Character 9 has no screen, so the list stays empty. The back button must appear all the
        // same, or the blocked player would have no way out.
        if (character < 7) want.push_back(character);
        EXPECT_EQ(h.CharacterScreensShown(), want) << character;
        EXPECT_TRUE(h.Active("Canvas/Character Hints/Back To Room"));
        EXPECT_TRUE(game::PlayerControlBlocker::IsBlocked);
        // Unlike the plain paper hint, this one also disables the CharacterController, and closing
        // has to enable it again.
        EXPECT_FALSE(h.Get<CharacterController>("Player")->Enabled());
        h.Frames(1);
        h.Click("Canvas/Character Hints/Back To Room");
        EXPECT_TRUE(h.CharacterScreensShown().empty()) << character;
        EXPECT_FALSE(h.Active("Canvas/Character Hints/Back To Room"));
        EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
        EXPECT_TRUE(h.Get<CharacterController>("Player")->Enabled());
        // Again: the same screen and no other.
        h.Use("Character Paper");
        EXPECT_EQ(h.CharacterScreensShown(), want) << character;
    }
}

}  // namespace
}  // namespace kv::test
