#include "game/ProcessState.h"

#include "engine/ProcessState.h"
#include "game/player/PlayerControlBlocker.h"

namespace kv::game {

void ResetProcessState() {
    kv::ResetProcessState();
    PlayerControlBlocker::IsBlocked = false;
}

}  // namespace kv::game
