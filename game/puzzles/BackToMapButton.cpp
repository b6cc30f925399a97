/*
 * Forwards a button press to the linked padlock's ExitPuzzle, and logs a warning if no padlock is
 * set; the operation is registered by name in Describe.
 */
#include "game/puzzles/BackToMapButton.h"

#include "engine/core/Log.h"
#include "game/puzzles/PadlockPuzzle.h"

namespace kv::game {

void BackToMapButton::Describe(Fields<BackToMapButton>& f) {
    f.Field("padlockPuzzle", &BackToMapButton::padlockPuzzle);
    f.Operation("OnBackButtonPressed", &BackToMapButton::OnBackButtonPressed);
}

void BackToMapButton::OnBackButtonPressed() {
    if (PadlockPuzzle* padlock = padlockPuzzle.Get())
        padlock->ExitPuzzle();
    else
        Log::Warning("PadlockPuzzle이 할당되지 않았습니다.");
}

}  // namespace kv::game
