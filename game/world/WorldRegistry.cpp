#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"
#include "game/world/AutoDoorByKeypad.h"
#include "game/world/CDCollectorManager.h"
#include "game/world/QuestKeycardCollector.h"

namespace kv::game {

void RegisterWorldComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<AutoDoorByKeypad>("AutoDoorByKeypad");
    ComponentRegistry::Register<CDCollectorManager>("CDCollectorManager");
    ComponentRegistry::Register<QuestKeycardCollector>("QuestKeycardCollector");
}

}  // namespace kv::game
