/*
 * Answers the base class's exit check from the inventory singleton; with no inventory the door
 * refuses.
 */
#include "game/flow/EndingAController.h"

#include "game/player/InventoryManager.h"

namespace kv::game {

bool EndingAController::ConditionMet() const {
    InventoryManager* inventory = InventoryManager::Instance.Get();
    return inventory && inventory->HasItem(ItemType::CD);
}

}  // namespace kv::game
