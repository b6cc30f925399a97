/*
 * Holds the single shared control lock, which is open when the program starts.
 */
#include "game/player/PlayerControlBlocker.h"

namespace kv::game {

bool PlayerControlBlocker::IsBlocked = false;

}  // namespace kv::game
