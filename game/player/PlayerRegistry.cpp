/*
 * Enters the player's component types in the engine's ComponentRegistry, each under a string equal
 * to its class name. One function does it all and may be called repeatedly, since only the first
 * call registers anything.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"
#include "game/player/CrosshairController.h"
#include "game/player/InputBlockerByObject.h"
#include "game/player/DriverPickup.h"
#include "game/player/FlashlightController.h"
#include "game/player/InteractRaycaster.h"
#include "game/player/InteractableFlashlight.h"
#include "game/player/InventoryManager.h"
#include "game/player/InventoryUIManager.h"
#include "game/player/KeyPickup.h"
#include "game/player/LookAtActivator.h"
#include "game/player/LookAtText.h"
#include "game/player/PlayerControlResetOnStart.h"
#include "game/player/SimpleFirstPersonController.h"

namespace kv::game {

void RegisterPlayerComponents() {
    static bool done = false;
    if (done) return;
    // Set before the first Register, so even a call made while registration is under way would
    // return at once.
    done = true;
    // The string is written out separately from the type, so renaming a class leaves its
    // registered name unchanged unless both are edited.
    ComponentRegistry::Register<SimpleFirstPersonController>("SimpleFirstPersonController");
    ComponentRegistry::Register<PlayerControlResetOnStart>("PlayerControlResetOnStart");
    ComponentRegistry::Register<InputBlockerByObject>("InputBlockerByObject");
    ComponentRegistry::Register<InteractRaycaster>("InteractRaycaster");
    ComponentRegistry::Register<CrosshairController>("CrosshairController");
    ComponentRegistry::Register<LookAtText>("LookAtText");
    ComponentRegistry::Register<LookAtActivator>("LookAtActivator");
    // Registering a type creates no instance: Instance in both inventory managers stays null until
    // one of them wakes in a scene.
    ComponentRegistry::Register<InventoryManager>("InventoryManager");
    ComponentRegistry::Register<InventoryUIManager>("InventoryUIManager");
    ComponentRegistry::Register<KeyPickup>("KeyPickup");
    ComponentRegistry::Register<DriverPickup>("DriverPickup");
    ComponentRegistry::Register<InteractableFlashlight>("InteractableFlashlight");
    ComponentRegistry::Register<FlashlightController>("FlashlightController");
}

}  // namespace kv::game
