/*
 * Enters the puzzle components into the engine's component registry, each under a string equal to
 * its class name. RegisterPuzzleComponents may be called repeatedly; only the first call does the
 * work. A new puzzle component needs both its header above and a line in the matching group below.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"
#include "game/puzzles/BackToMapButton.h"
#include "game/puzzles/CustomLetterCell.h"
#include "game/puzzles/CustomWordSearchController.h"
#include "game/puzzles/DigitSlot.h"
#include "game/puzzles/DigitSlotButton.h"
#include "game/puzzles/HintUIController.h"
#include "game/puzzles/InteractableKeypad.h"
#include "game/puzzles/KeypadManagerLite.h"
#include "game/puzzles/LeverPuzzleLever.h"
#include "game/puzzles/PadlockPuzzle.h"
#include "game/puzzles/PaperHint.h"
#include "game/puzzles/PaperHintByCharacter.h"
#include "game/puzzles/SafeBox.h"
#include "game/puzzles/ShutterPuzzleManager.h"
#include "game/puzzles/SlidingPuzzleController.h"
#include "game/puzzles/SlidingTile.h"
#include "game/puzzles/WordSearchPuzzleTrigger.h"

namespace kv::game {

void RegisterPuzzleComponents() {
    // The flag lives as long as the program, so there is one pass per run. It is set before the
    // registrations, so a nested call made while they are going on returns too.
    static bool done = false;
    if (done) return;
    done = true;
    // Keypad
    ComponentRegistry::Register<InteractableKeypad>("InteractableKeypad");
    ComponentRegistry::Register<KeypadManagerLite>("KeypadManagerLite");
    // Padlock
    ComponentRegistry::Register<PadlockPuzzle>("PadlockPuzzle");
    // The wheel type that PadlockPuzzle refers to in its digitSlots.
    ComponentRegistry::Register<DigitSlot>("DigitSlot");
    ComponentRegistry::Register<DigitSlotButton>("DigitSlotButton");
    ComponentRegistry::Register<BackToMapButton>("BackToMapButton");
    // Sliding tiles
    ComponentRegistry::Register<SlidingPuzzleController>("SlidingPuzzleController");
    ComponentRegistry::Register<SlidingTile>("SlidingTile");
    // Word search
    ComponentRegistry::Register<CustomWordSearchController>("CustomWordSearchController");
    ComponentRegistry::Register<CustomLetterCell>("CustomLetterCell");
    ComponentRegistry::Register<WordSearchPuzzleTrigger>("WordSearchPuzzleTrigger");
    // Lever sequence
    ComponentRegistry::Register<ShutterPuzzleManager>("ShutterPuzzleManager");
    // Levers and manager meet at run time through ShutterPuzzleManager::Instance.
    ComponentRegistry::Register<LeverPuzzleLever>("LeverPuzzleLever");
    // Safes and hints
    ComponentRegistry::Register<SafeBox>("SafeBox");
    ComponentRegistry::Register<PaperHint>("PaperHint");
    // Closes the screens that PaperHint opens; PaperHintByCharacter brings its own CloseHint
    // instead.
    ComponentRegistry::Register<HintUIController>("HintUIController");
    ComponentRegistry::Register<PaperHintByCharacter>("PaperHintByCharacter");
}

}  // namespace kv::game
