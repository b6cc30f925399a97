/*
 * Fills the engine's ComponentRegistry with the world components, pairing each type with a string
 * key that matches its class name. One function does the work and a flag inside it makes it run
 * once per process, so repeated calls register nothing twice.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"
#include "game/world/AutoDoorByKeypad.h"
#include "game/world/AutoOpenDoubleDoor.h"
#include "game/world/CDCollectorManager.h"
#include "game/world/CDPieceInteract.h"
#include "game/world/ClickToSwap.h"
#include "game/world/DeactivateOnButton.h"
#include "game/world/DoorClickFailSound.h"
#include "game/world/DrawerNeedDriver.h"
#include "game/world/DriverUsableRotator.h"
#include "game/world/InteractableDoor.h"
#include "game/world/InteractableDrawer.h"
#include "game/world/LockedDoor.h"
#include "game/world/LockedDoorDummy.h"
#include "game/world/MoveOnClick.h"
#include "game/world/QuestKeycardCollector.h"

namespace kv::game {

// A new world component needs its include above and its own line here; the order of the lines
// follows the alphabet.
void RegisterWorldComponents() {
    // The flag is set before the first registration, so even a nested call returns at once. It is
    // a plain bool without a lock.
    static bool done = false;
    if (done) return;
    done = true;
    // Key and type are written separately, so renaming the class leaves the key unchanged until
    // the string is edited too.
    ComponentRegistry::Register<AutoDoorByKeypad>("AutoDoorByKeypad");
    ComponentRegistry::Register<AutoOpenDoubleDoor>("AutoOpenDoubleDoor");
    ComponentRegistry::Register<CDCollectorManager>("CDCollectorManager");
    ComponentRegistry::Register<CDPieceInteract>("CDPieceInteract");
    ComponentRegistry::Register<ClickToSwap>("ClickToSwap");
    ComponentRegistry::Register<DeactivateOnButton>("DeactivateOnButton");
    ComponentRegistry::Register<DoorClickFailSound>("DoorClickFailSound");
    ComponentRegistry::Register<DrawerNeedDriver>("DrawerNeedDriver");
    ComponentRegistry::Register<DriverUsableRotator>("DriverUsableRotator");
    ComponentRegistry::Register<InteractableDoor>("InteractableDoor");
    ComponentRegistry::Register<InteractableDrawer>("InteractableDrawer");
    ComponentRegistry::Register<LockedDoor>("LockedDoor");
    ComponentRegistry::Register<LockedDoorDummy>("LockedDoorDummy");
    ComponentRegistry::Register<MoveOnClick>("MoveOnClick");
    ComponentRegistry::Register<QuestKeycardCollector>("QuestKeycardCollector");
}

}  // namespace kv::game
