// The papers against the locks: every picture a hint paper draws, read back the way a player reads
// it, gives the digit the lock wants, for every character's padlock paper and for the keypad's four
// CD pieces; and every picture can be drawn (dice show 1 to 6 pips, the clock's hour is one it can
// show, a count has something to count).
#include "game/puzzles/PadlockPuzzle.h"
#include "game/puzzles/PuzzleAnswers.h"
#include "tools/artgen/recipes/HintRiddles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace kv::test {
namespace {

using artgen::Riddle;
using artgen::RiddleFigures;

// The digit a player works out of the picture; -1 (with a failure) when it cannot be drawn.
int Read(const RiddleFigures& r) {
    auto die = [](int pips) { return pips >= 1 && pips <= 6; };
    switch (r.kind) {
        case Riddle::Tally:
        case Riddle::Dots: EXPECT_GE(r.a, 1) << "nothing to count"; return r.a;
        case Riddle::Dice:
            EXPECT_TRUE(die(r.a) && (r.b == 0 || die(r.b))) << r.a << " and " << r.b << " pips";
            return r.a + r.b;
        case Riddle::Clock:
            // Hour 6 puts both hands in one line, which reads as no hour at all.
            EXPECT_TRUE(r.a >= 1 && r.a <= 11 && r.a != 6) << "hour " << r.a;
            return r.a;
        case Riddle::Sum:
            EXPECT_TRUE(r.a >= 0 && r.b >= 0) << r.a << ", " << r.b;
            return r.minus ? r.a - r.b : r.a + r.b;
    }
    ADD_FAILURE() << "unknown picture";
    return -1;
}

TEST(HintClues, EachCharactersPaperReadsAsThatCharactersPadlockCode) {
    for (int character = 0; character < static_cast<int>(game::PuzzleAnswers::kPadlockCodes.size()); ++character) {
        std::vector<int> read;
        for (const RiddleFigures& r : artgen::CharacterPaperRiddles(character)) read.push_back(Read(r));
        EXPECT_EQ(read, game::PadlockPuzzle::GetCodeForCharacter(character)) << "character " << character;
    }
}

// The keypad takes its code from the main scene's panel, so that is what the pieces must spell.
TEST(HintClues, TheFourCdPiecesReadAsTheMainScenesKeypadCode) {
    std::ifstream in(std::string(KV_SOURCE_ASSETS_DIR) + "/Prefabs/UI Door Lock.json");
    ASSERT_TRUE(in) << "no keypad panel prefab";
    nlohmann::json panel = nlohmann::json::parse(in, nullptr, true, true);
    std::string lock;
    for (const auto& component : panel["components"])
        if (component["type"] == "KeypadManagerLite") lock = component["correctPassword"];
    EXPECT_EQ(lock, game::PuzzleAnswers::kKeypadCode);
    std::string read;
    for (int piece = 1; piece <= 4; ++piece) read += std::to_string(Read(artgen::CdPieceRiddle(piece)));
    EXPECT_EQ(read, lock);
}

}  // namespace
}  // namespace kv::test
