/*
 * Keeps the held kinds in a small vector that is searched linearly. AddItem checks HasItem before
 * it appends, and RemoveItem relies on that uniqueness when it erases a single match.
 */
#include "game/player/InventoryManager.h"

#include "engine/core/Log.h"
#include "game/SingleInstance.h"
#include "game/presentation/TutorialMessageOnce.h"

#include <algorithm>

namespace kv::game {

Ref<InventoryManager> InventoryManager::Instance;

void InventoryManager::Describe(Fields<InventoryManager>& f) {
    f.State("items", &InventoryManager::items);
    f.State("tutorialMessage", &InventoryManager::tutorialMessage);
}

void InventoryManager::Awake() {
    // A rejected duplicate stops here and never looks up the hints.
    if (!TakeSingleInstance(Instance, *this)) return;
    tutorialMessage = SceneObject::FindObjectOfType<TutorialMessageOnce>();
}

void InventoryManager::AddItem(ItemType item) {
    // Also keeps the log line and the hint request to once per gain; a kind removed and added
    // again triggers both anew.
    if (HasItem(item)) return;
    items.push_back(item);
    Log::Info("아이템 획득: " + ItemTypeName(item));
    if (TutorialMessageOnce* hints = tutorialMessage.Get()) hints->ShowHint(item);
}

bool InventoryManager::HasItem(ItemType item) const {
    return std::find(items.begin(), items.end(), item) != items.end();
}

void InventoryManager::RemoveItem(ItemType item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) return;
    items.erase(it);
    Log::Info("아이템 제거: " + ItemTypeName(item));
}

}  // namespace kv::game
