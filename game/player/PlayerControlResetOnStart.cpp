/*
 * Reopens the shared control lock when the component starts, whoever had set it.
 */
#include "game/player/PlayerControlResetOnStart.h"

#include "game/player/PlayerControlBlocker.h"

namespace kv::game {

void PlayerControlResetOnStart::Start() { PlayerControlBlocker::IsBlocked = false; }

}  // namespace kv::game
