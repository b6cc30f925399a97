/*
 * Resets the engine's process-wide state first, then the game's own control block and taken pad
 * press.
 */
#include "game/ProcessState.h"

#include "engine/ProcessState.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/presentation/PadBackButton.h"

namespace kv::game {

void ResetProcessState() {
    kv::ResetProcessState();
    PlayerControlBlocker::IsBlocked = false;
    PadBackButton::ForgetTakenPress();
}

}  // namespace kv::game
