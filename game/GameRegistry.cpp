#include "game/GameRegistry.h"

namespace kv::game {

void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterFlowComponents();
    RegisterPlayerComponents();
    RegisterPuzzleComponents();
    RegisterPresentationComponents();
}

}  // namespace kv::game
