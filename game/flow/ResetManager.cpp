/*
 * Puts three settings back to their starting values in ResetGame, each independently, so a missing
 * manager or controller does not stop the others. Instance is claimed in Awake and given up in
 * OnDestroy, and through it other code reaches the current manager.
 */
#include "game/flow/ResetManager.h"

#include "engine/audio/AudioListener.h"
#include "game/SingleInstance.h"
#include "game/flow/SelectedCharacterManager.h"
#include "game/player/SimpleFirstPersonController.h"

namespace kv::game {

Ref<ResetManager> ResetManager::Instance;

void ResetManager::Describe(Fields<ResetManager>& f) {
    f.Field("playerController", &ResetManager::playerController);
    f.Field("defaultSensitivity", &ResetManager::defaultSensitivity);
    f.Field("defaultVolume", &ResetManager::defaultVolume);
    f.Operation("ResetGame", &ResetManager::ResetGame);
}

void ResetManager::Awake() {
    if (!TakeSingleInstance(Instance, *this)) return;
}

void ResetManager::OnDestroy() {
    // A duplicate being destroyed must not clear the Instance that another manager holds.
    if (Instance.Get() == this) Instance = nullptr;
}

void ResetManager::ResetGame() {
    if (SelectedCharacterManager* manager = SelectedCharacterManager::Instance.Get())
        manager->selectedCharacterIndex = -1;
    if (SimpleFirstPersonController* player = playerController.Get())
        player->mouseSensitivity = defaultSensitivity;
    AudioListener::SetVolume(defaultVolume);
}

}  // namespace kv::game
