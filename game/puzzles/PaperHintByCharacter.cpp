/*
 * Shows the one screen that matches the selected character and takes it down again. Interact
 * freezes the body, switches the screens and remembers the shown one in currentActiveUI. CloseHint
 * hides that remembered screen and the shared button, then releases the player.
 */
#include "game/puzzles/PaperHintByCharacter.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "game/flow/SelectedCharacterManager.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/CloseUp.h"
#include "game/player/LookAtText.h"
#include "game/player/PlayerControlBlocker.h"

namespace kv::game {

void PaperHintByCharacter::Describe(Fields<PaperHintByCharacter>& f) {
    f.Field("hintUIObjects", &PaperHintByCharacter::hintUIObjects);
    f.Field("backToMapButton", &PaperHintByCharacter::backToMapButton);
    f.Field("openHintSound", &PaperHintByCharacter::openHintSound);
    f.State("currentActiveUI", &PaperHintByCharacter::currentActiveUI);
    f.Operation("Interact", &PaperHintByCharacter::Interact);
    f.Operation("CloseHint", &PaperHintByCharacter::CloseHint);
}

void PaperHintByCharacter::Start() {
    audioSource = TakeOrAddAudioSource(*this);
    controller = SceneObject::FindObjectOfType<CharacterController>();
    if (SceneObject* back = backToMapButton.Get()) back->SetActive(false);
}

void PaperHintByCharacter::Interact() {
    if (PlayerControlBlocker::IsBlocked) return;
    FreezeBody(controller.Get());
    if (LookAtText* prompt = GetComponent<LookAtText>()) prompt->HidePrompt();
    if (openHintSound && audioSource) audioSource->PlayOneShot(openHintSound);

    // Without a holder of the choice no screen is picked; the back button still closes.
    if (SelectedCharacterManager* selection = SelectedCharacterManager::Instance) {
        int i = selection->selectedCharacterIndex;
        // Every screen is set, not just the chosen one, so a screen left on is hidden as well.
        // With index 2 only the third screen is active; an index outside the list hides them all.
        for (size_t k = 0; k < hintUIObjects.size(); ++k)
            if (SceneObject* screen = hintUIObjects[k].Get()) screen->SetActive(static_cast<int>(k) == i);
        // The range test comes before the cast and the access. Out of range, currentActiveUI is
        // left as it was.
        if (i >= 0 && i < static_cast<int>(hintUIObjects.size()))
            currentActiveUI = hintUIObjects[static_cast<size_t>(i)];
    }
    if (SceneObject* back = backToMapButton.Get()) back->SetActive(true);
    EnterCloseUp();
}

void PaperHintByCharacter::CloseHint() {
    // When no screen was picked this does nothing, and the button and the player are still dealt
    // with below.
    if (SceneObject* screen = currentActiveUI.Get()) screen->SetActive(false);
    currentActiveUI = nullptr;
    if (SceneObject* back = backToMapButton.Get()) back->SetActive(false);
    LeaveCloseUp(controller.Get());
}

}  // namespace kv::game
