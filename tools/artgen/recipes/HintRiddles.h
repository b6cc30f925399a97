// The small pictures the hint papers draw for a digit (count the strokes, add the dice, read the
// hour, work the sum, count the dots), as the numbers each one shows. The papers are drawn from
// these, and a test reads them back as a player does to hold every paper to its lock.
#pragma once

#include <array>

namespace kv::artgen {

enum class Riddle { Tally, Dice, Clock, Sum, Dots };

// What one picture shows. Tally and Dots: `a` marks. Dice: dice of `a` and `b` pips (b = 0: a
// single die). Clock: the short hand on hour `a`, the long one on twelve. Sum: "a + b = ?", or
// "a - b = ?" with `minus`.
struct RiddleFigures {
    Riddle kind = Riddle::Tally;
    int a = 0;
    int b = 0;
    bool minus = false;
};

// The four pictures of a character's paper, wheels A to D (the character's index as the
// selection keeps it, 0 to 6).
std::array<RiddleFigures, 4> CharacterPaperRiddles(int index);
// The picture on broken CD piece `piece` (1 to 4): the keypad code's digit at that place.
RiddleFigures CdPieceRiddle(int piece);

}  // namespace kv::artgen
