// The control lock: while IsBlocked is true the player cannot move, look, walk audibly or use
// anything in the world. Plain shared state for the whole run; nothing clears it on a scene change
// (PlayerControlResetOnStart does, in the scenes that carry one).
#pragma once

namespace kv::game {

class PlayerControlBlocker {
public:
    static bool IsBlocked;
};

}  // namespace kv::game
