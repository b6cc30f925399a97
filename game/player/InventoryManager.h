// The items the player holds: a plain set of kinds, no counts, no order, no capacity. One per scene,
// reached through Instance (the first to wake; a later one destroys its own object). Callers update
// the slot images (InventoryUIManager) themselves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/ItemType.h"

#include <vector>

namespace kv::game {

class TutorialMessageOnce;

class InventoryManager : public Component {
public:
    static Ref<InventoryManager> Instance;  // null when none is alive

    static void Describe(Fields<InventoryManager>& f);

    void Awake() override;

    // Adds a kind (logged, and the tutorial hint for it asked for); nothing if already held.
    void AddItem(ItemType item);
    bool HasItem(ItemType item) const;
    // Removes a kind (logged); nothing, silently, if not held.
    void RemoveItem(ItemType item);

private:
    std::vector<ItemType> items;               // held kinds, each at most once
    Ref<TutorialMessageOnce> tutorialMessage;  // the scene's one-time item hints, if any
};

}  // namespace kv::game
