#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"
#include "game/flow/EndingTracker.h"
#include "game/flow/SelectedCharacterManager.h"
#include "game/flow/TrueEndingMarker.h"

namespace kv::game {

void RegisterFlowComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<EndingTracker>("EndingTracker");
    ComponentRegistry::Register<TrueEndingMarker>("TrueEndingMarker");
    ComponentRegistry::Register<SelectedCharacterManager>("SelectedCharacterManager");
}

}  // namespace kv::game
