// The game played as a person plays it, from the intro by input only (walking, aiming, clicks,
// drags and keys), over the shipped scenes and generated art: the scripts of scripts/ chained in
// route order, with the chosen character's name and padlock code written in.
#include "game/puzzles/PuzzleAnswers.h"
#include "tests/support/SceneGame.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace kv::test {
namespace {

struct Character {
    const char* name;
    const char* portrait;   // its button under the selection's "Canvas/default image"
    std::string_view code;  // the padlock's code, wheels A to D
};

using game::PuzzleAnswers;
const Character kCharacters[] = {
    {"Tavo", "01 Tavo", PuzzleAnswers::kPadlockCodes[0]},   {"Mirel", "02 Mirel", PuzzleAnswers::kPadlockCodes[1]},
    {"Kest", "03 Kest", PuzzleAnswers::kPadlockCodes[2]},   {"Oren", "04 Oren", PuzzleAnswers::kPadlockCodes[3]},
    {"Dalvi", "05 Dalvi", PuzzleAnswers::kPadlockCodes[4]}, {"Pell", "06 Pell", PuzzleAnswers::kPadlockCodes[5]},
    {"Brisa", "07 Brisa", PuzzleAnswers::kPadlockCodes[6]},
};

std::string ReadScript(const std::string& name) {
    return ReadTextFile(std::string(KV_PLAY_SCRIPTS) + "/" + name + ".kvplay");
}

void ReplaceAll(std::string& text, const std::string& marker, const std::string& with) {
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + with.size()))
        text.replace(at, marker.size(), with);
}

// The scripts in order, with the character's PORTRAIT, its name for CHARACTER and the padlock's
// wheel clicks for the line "PADLOCK CLICKS" written in.
std::string Compose(const std::vector<std::string>& parts, const Character& who) {
    std::string clicks;
    const char* wheels[] = {"A", "B", "C", "D"};
    for (int wheel = 0; wheel < 4; ++wheel)
        for (int n = 0; n < who.code[wheel] - '0'; ++n)
            clicks += std::string("click \"Canvas/PadLock UI/Slot ") + wheels[wheel] + "\"\n";
    std::string script;
    for (const std::string& part : parts) {
        std::string text = ReadScript(part);
        ReplaceAll(text, "PORTRAIT", who.portrait);
        ReplaceAll(text, "CHARACTER", who.name);
        ReplaceAll(text, "PADLOCK CLICKS\n", clicks);
        script += "# ----- " + part + "\n" + text;
    }
    return script;
}

// The game as kvplay starts it, from scene 0.
struct Game : SceneGame {
    Game() : SceneGame("") {}

    // Runs the script and prints how much game it played in how much time.
    bool Run(const std::string& script) {
        auto begun = std::chrono::steady_clock::now();
        bool ok = SceneGame::Run(script);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        std::printf("played %.1f s of game in %.1f s\n", host->GetRuntime().UnscaledTime(), seconds);
        return ok;
    }
    // World height of an object of the active scene (the title's collars stand at 0.025 or lie
    // hidden at -2).
    float Height(const std::string& path) {
        SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetTransform().Position().y : 0;
    }
};

std::string Name(const ::testing::TestParamInfo<int>& info) { return kCharacters[info.param].name; }

// The whole route, in the order the building gates it; the ending's script comes last.
std::vector<std::string> Route(const std::string& ending) {
    return {"intro",   "start_game", "room01",  "room02", "keypad", "twin",
            "hallway", "glass",      "shutter", "room04", "cards",  ending};
}

bool SeenInLog(const Game& game, const std::string& text) { return game.log.str().find(text) != std::string::npos; }

class Playthrough : public ::testing::TestWithParam<int> {};

// With the CD package: the sequence, the success screen, and a title that stands the broken collar.
TEST_P(Playthrough, ToEndingA) {
    Game game;
    ASSERT_TRUE(game.Run(Compose(Route("ending_a"), kCharacters[GetParam()])));
    EXPECT_TRUE(SeenInLog(game, "scene \"04-1 Ending A\""));
    EXPECT_FLOAT_EQ(game.Height("MAIN/Collor Broken"), 0.025f);
    EXPECT_FLOAT_EQ(game.Height("MAIN/Collar"), -2);
}

// With the seven cards: the sequence, the failure screen, and the title's whole collar.
TEST_P(Playthrough, ToEndingB) {
    Game game;
    ASSERT_TRUE(game.Run(Compose(Route("ending_b"), kCharacters[GetParam()])));
    EXPECT_TRUE(SeenInLog(game, "scene \"04-2 Ending B\""));
    EXPECT_FLOAT_EQ(game.Height("MAIN/Collar"), 0.025f);
    EXPECT_FLOAT_EQ(game.Height("MAIN/Collor Broken"), -2);
}

INSTANTIATE_TEST_SUITE_P(EachCharacter, Playthrough, ::testing::Range(0, 7), Name);

// Ending B needs only the keypad door open and the cards: no CD piece, no CD package.
TEST(Shortcut, EndingBWithoutTheCDPackageOrAnyPiece) {
    Game game;
    ASSERT_TRUE(game.Run(
        Compose({"intro", "start_game", "room01", "keypad", "hallway", "shutter", "room04", "cards", "ending_b"},
                kCharacters[0])));
    EXPECT_FALSE(SeenInLog(game, "아이템 획득: CD"));
    EXPECT_FALSE(SeenInLog(game, "KV BROKEN CD"));
    EXPECT_TRUE(SeenInLog(game, "scene \"04-2 Ending B\""));
    EXPECT_FLOAT_EQ(game.Height("MAIN/Collar"), 0.025f);
}

// Ending A needs the CD package but no card; door B turns the player away without them.
TEST(Shortcut, EndingAWithoutTheCardsAfterDoorBRefused) {
    Game game;
    ASSERT_TRUE(game.Run(Compose({"intro", "start_game", "room01", "room02", "keypad", "twin", "hallway", "glass",
                                  "shutter", "room04", "refuse_b", "ending_a"},
                                 kCharacters[6])));
    EXPECT_TRUE(SeenInLog(game, "sound \"ENDING ERROR\""));
    EXPECT_TRUE(SeenInLog(game, "scene \"04-1 Ending A\""));
    EXPECT_FLOAT_EQ(game.Height("MAIN/Collor Broken"), 0.025f);
}

// "Back to Main Menu" in the pause menu, then a new start: the items, pieces, puzzles and doors of
// the first start are all back.
TEST(Reset, BackToTheTitleAndANewStartBringEverythingBack) {
    Game game;
    ASSERT_TRUE(game.Run(Compose({"intro", "start_game", "room01", "room02", "keypad", "reset", "start_game", "as_new"},
                                 kCharacters[2])));
    EXPECT_TRUE(SeenInLog(game, "dump Scripts/CDCollectorManager CDCollectorManager.collectedCDIndices = []"));
}

}  // namespace
}  // namespace kv::test
