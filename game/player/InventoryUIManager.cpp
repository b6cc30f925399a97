/*
 * Maps each item kind to its slot object and switches that object on or off. Awake builds the map
 * from the scene's slot fields and sets the starting visibility; ShowSlot and HideSlot then search
 * the map by kind. Nothing here reads the inventory, so callers must keep the two in step.
 */
#include "game/player/InventoryUIManager.h"

#include "engine/core/Log.h"
#include "game/SingleInstance.h"

namespace kv::game {

Ref<InventoryUIManager> InventoryUIManager::Instance;

void InventoryUIManager::Describe(Fields<InventoryUIManager>& f) {
    f.Field("slot_Leash", &InventoryUIManager::slot_Leash);
    f.Field("slot_Flashlight", &InventoryUIManager::slot_Flashlight);
    f.Field("slot_Key", &InventoryUIManager::slot_Key);
    f.Field("slot_Driver", &InventoryUIManager::slot_Driver);
    f.Field("slot_CrowBar", &InventoryUIManager::slot_CrowBar);
    f.Field("slot_CD", &InventoryUIManager::slot_CD);
}

void InventoryUIManager::Awake() {
    if (!TakeSingleInstance(Instance, *this)) return;
    Log::Info("[UI] InventoryUIManager 인스턴스 생성됨");
    // The pairs hold copies of the references, so assigning a slot_ field after Awake does not
    // change what ShowSlot and HideSlot act on.
    slotMap = {{ItemType::Leash, slot_Leash},   {ItemType::Flashlight, slot_Flashlight}, {ItemType::Key, slot_Key},
               {ItemType::Driver, slot_Driver}, {ItemType::CrowBar, slot_CrowBar},       {ItemType::CD, slot_CD}};
    slotMapBuilt = true;
    for (auto& [type, slot] : slotMap) {
        SceneObject* object = slot.Get();
        // An unassigned slot stays in the map, which lets ShowSlot tell a missing object from an
        // unknown kind.
        if (!object) continue;
        bool show = type == ItemType::Leash;
        object->SetActive(show);
        Log::Info(std::string("[UI] 슬롯 초기화: ") + ItemTypeName(type) +
                  " → 활성화 여부: " + (show ? "True" : "False"));
    }
}

void InventoryUIManager::ShowSlot(ItemType type) {
    // True for a call that comes before this component's Awake, or on a duplicate that Awake
    // turned away.
    if (!slotMapBuilt) {
        Log::Error("[UI] slotMap이 초기화되지 않았습니다!");
        return;
    }
    for (auto& [kind, slot] : slotMap) {
        if (kind != type) continue;
        SceneObject* object = slot.Get();
        if (!object) {
            Log::Warning(std::string("[UI] 슬롯 오브젝트가 null입니다: ") + ItemTypeName(type));
            return;
        }
        object->SetActive(true);
        Log::Info(std::string("[UI] 슬롯 표시: ") + ItemTypeName(type));
        return;
    }
    Log::Warning(std::string("[UI] slotMap에 존재하지 않는 타입입니다: ") + ItemTypeName(type));
}

void InventoryUIManager::HideSlot(ItemType type) {
    // Needs no slotMapBuilt check: before Awake the map is empty and the loop simply does not run.
    for (auto& [kind, slot] : slotMap) {
        if (kind != type) continue;
        if (SceneObject* object = slot.Get()) {
            object->SetActive(false);
            Log::Info(std::string("[UI] 슬롯 숨김: ") + ItemTypeName(type));
        }
        return;
    }
}

}  // namespace kv::game
