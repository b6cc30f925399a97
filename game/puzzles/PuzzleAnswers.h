// PuzzleAnswers: the answers the locks check and the papers hint at, in one table that the locks,
// the art recipes (tools/artgen/recipes/Hints.cpp) and the tests read, as game/level/MazeLayout is
// for the maze and its papers: a changed answer changes its clue with it.
//   kPadlockCodes  the padlock's code for each character, wheels A to D (PadlockPuzzle)
//   kKeypadCode    the Room 02 keypad's code, one digit drawn on each broken CD piece; the lock
//                  takes it from the scene (KeypadManagerLite.correctPassword), which a test holds
//                  to this table
//   kDefaultCode   what a lock holds before anything sets it, and the padlock's code for an
//                  unknown character
// Standard library only, so that the art generator builds it without the engine.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace kv::game {

class PuzzleAnswers {
  public:
    // By character index as SelectedCharacterManager keeps it: Tavo, Mirel, Kest, Oren, Dalvi,
    // Pell, Brisa.
    static constexpr std::array<std::string_view, 7> kPadlockCodes{"0974", "7863", "0958", "0836",
                                                                   "0839", "0869", "0963"};
    static constexpr std::string_view kKeypadCode = "6853";
    static constexpr std::string_view kDefaultCode = "9462";

    // A code's digits as numbers ("0974" -> 0, 9, 7, 4).
    static std::vector<int> Digits(std::string_view code) {
        std::vector<int> digits;
        for (char c : code) digits.push_back(c - '0');
        return digits;
    }
};

}  // namespace kv::game
