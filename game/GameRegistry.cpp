#include "game/GameRegistry.h"

namespace kv::game {

void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterFlowComponents();
    RegisterPlayerComponents();
    RegisterWorldComponents();
    RegisterPuzzleComponents();
    RegisterPresentationComponents();
    RegisterAtmosphereComponents();
    RegisterLevelComponents();
}

}  // namespace kv::game
