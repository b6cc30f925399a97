/*
 * Passes a use on to the puzzle's own Interact without any condition of its own; with no target
 * the use does nothing.
 */
#include "game/puzzles/WordSearchPuzzleTrigger.h"

#include "game/puzzles/CustomWordSearchController.h"

namespace kv::game {

void WordSearchPuzzleTrigger::Describe(Fields<WordSearchPuzzleTrigger>& f) {
    f.Field("targetPuzzle", &WordSearchPuzzleTrigger::targetPuzzle);
    f.Operation("Interact", &WordSearchPuzzleTrigger::Interact);
}

void WordSearchPuzzleTrigger::Interact() {
    if (CustomWordSearchController* puzzle = targetPuzzle.Get()) puzzle->Interact();
}

}  // namespace kv::game
