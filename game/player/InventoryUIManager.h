// The row of inventory slot images: one scene object per item kind, shown while the kind is held
// (the Leash slot from the start). One per scene, reached through Instance.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/ItemType.h"

#include <utility>
#include <vector>

namespace kv::game {

class InventoryUIManager : public Component {
public:
    static Ref<InventoryUIManager> Instance;  // null when none is alive

    // ----- Slot images
    ObjectRef slot_Leash;
    ObjectRef slot_Flashlight;
    ObjectRef slot_Key;
    ObjectRef slot_Driver;
    ObjectRef slot_CrowBar;
    ObjectRef slot_CD;

    static void Describe(Fields<InventoryUIManager>& f);

    void Awake() override;

    // Activates the kind's slot; a missing map, kind or slot only logs.
    void ShowSlot(ItemType type);
    // Deactivates the kind's slot; silently nothing when it cannot.
    void HideSlot(ItemType type);

private:
    std::vector<std::pair<ItemType, ObjectRef>> slotMap;  // built in Awake, in the order logged
    bool slotMapBuilt = false;
};

}  // namespace kv::game
