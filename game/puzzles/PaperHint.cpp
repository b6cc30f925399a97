/*
 * Opens the assigned hint screen on use: Interact hides the prompt, plays the sound, shows the
 * screen and enters the close-up, and keeps no record of the open screen.
 */
#include "game/puzzles/PaperHint.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/CloseUp.h"
#include "game/player/LookAtText.h"
#include "game/player/PlayerControlBlocker.h"

namespace kv::game {

void PaperHint::Describe(Fields<PaperHint>& f) {
    f.Field("hintUIObject", &PaperHint::hintUIObject);
    f.Field("openHintSound", &PaperHint::openHintSound);
    f.Operation("Interact", &PaperHint::Interact);
}

void PaperHint::Start() {
    audioSource = TakeOrAddAudioSource(*this);
}

void PaperHint::Interact() {
    SceneObject* screen = hintUIObject.Get();
    // Both conditions are tested before any effect, so a refused use neither hides the prompt nor
    // plays the sound.
    if (PlayerControlBlocker::IsBlocked || !screen) return;
    if (LookAtText* prompt = GetComponent<LookAtText>()) prompt->HidePrompt();
    if (openHintSound && audioSource) audioSource->PlayOneShot(openHintSound);
    screen->SetActive(true);
    // The body stays enabled: the lock alone holds the player still.
    EnterCloseUp();
}

}  // namespace kv::game
