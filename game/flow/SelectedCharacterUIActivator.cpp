/*
 * Reads the chosen index once in Start, hides both lists of objects and then switches on the entry
 * at that index in each.
 */
#include "game/flow/SelectedCharacterUIActivator.h"

#include "engine/core/Log.h"
#include "game/flow/SelectedCharacterManager.h"

namespace kv::game {

namespace {
void HideAll(const std::vector<ObjectRef>& objects) {
    for (const ObjectRef& o : objects)
        if (SceneObject* object = o.Get()) object->SetActive(false);
}
// The caller must rule out a negative index, which would become a huge size_t. An index past the
// end shows nothing, so the two lists may differ in length.
void ShowAt(const std::vector<ObjectRef>& objects, int index) {
    if (index >= static_cast<int>(objects.size())) return;
    if (SceneObject* object = objects[static_cast<size_t>(index)].Get()) object->SetActive(true);
}
}  // namespace

void SelectedCharacterUIActivator::Describe(Fields<SelectedCharacterUIActivator>& f) {
    f.Field("nameObjects", &SelectedCharacterUIActivator::nameObjects);
    f.Field("characterObjects", &SelectedCharacterUIActivator::characterObjects);
}

void SelectedCharacterUIActivator::Start() {
    SelectedCharacterManager* manager = SelectedCharacterManager::Instance.Get();
    int index = manager ? manager->selectedCharacterIndex : -1;
    // Hiding comes before the index test, so with no choice made nothing stays visible.
    HideAll(nameObjects);
    HideAll(characterObjects);
    if (index < 0) {
        Log::Warning("선택된 캐릭터가 없습니다!");
        return;
    }
    ShowAt(nameObjects, index);
    ShowAt(characterObjects, index);
}

}  // namespace kv::game
