/*
 * Keeps one manager reachable through Instance and alive across scene loads, so an index written
 * in one scene can be read in the next. Awake claims the slot for a manager, and CreateSurviving
 * builds one from code.
 */
#include "game/flow/SelectedCharacterManager.h"

#include "game/SingleInstance.h"
namespace kv::game {

Ref<SelectedCharacterManager> SelectedCharacterManager::Instance;

void SelectedCharacterManager::Describe(Fields<SelectedCharacterManager>& f) {
    f.Field("selectedCharacterIndex", &SelectedCharacterManager::selectedCharacterIndex);
    f.Operation("ResetSelectedCharacter", &SelectedCharacterManager::ResetSelectedCharacter);
}

void SelectedCharacterManager::Awake() {
    if (!TakeSingleInstance(Instance, *this)) return;
    SceneObject::DontDestroyOnLoad(&Object());
}

void SelectedCharacterManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

SelectedCharacterManager* SelectedCharacterManager::CreateSurviving() {
    SceneObject* object = SceneObject::Create("SelectedCharacterManager (AutoCreated)");
    auto* manager = object->AddComponent<SelectedCharacterManager>();
    // Repeats the call in Awake, so survival does not depend on whether Awake has already run
    // here.
    SceneObject::DontDestroyOnLoad(object);
    return manager;
}

void SelectedCharacterManager::ResetSelectedCharacter() {
    selectedCharacterIndex = -1;
}

}  // namespace kv::game
