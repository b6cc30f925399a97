// The game's process-wide facts, and the one call that sets them and the engine's own
// (engine/ProcessState.h) back to their start. A game host calls it when it is made, so that each
// run in a process (the test suites, the tools) starts as a fresh program does; a scene change
// keeps every one of them, as the game's rules want.
//
//   PlayerControlBlocker::IsBlocked   false
//   the frame whose pad B a button took   none (PadBackButton::ForgetTakenPress)
//
// Cleared by their owners, never here: the single instances (EndingTracker, SelectedCharacterManager
// with the selected character, ResetManager, InventoryManager, InventoryUIManager,
// CDCollectorManager, ShutterPuzzleManager) belong to their objects, which drop them when they are
// destroyed, and a runtime's end destroys every object, the survivors of scene loads included.
#pragma once

namespace kv::game {

void ResetProcessState();

}  // namespace kv::game
