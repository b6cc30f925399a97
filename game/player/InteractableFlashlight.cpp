/*
 * Using the hand light runs the shared pickup steps and, between them, unlocks the player's
 * FlashlightController. Start must have run first, since it supplies the audio source that
 * Interact hands to BeginPickup.
 */
#include "game/player/InteractableFlashlight.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/Pickup.h"
#include "game/player/PlayerControlBlocker.h"

namespace kv::game {

void InteractableFlashlight::Describe(Fields<InteractableFlashlight>& f) {
    f.Field("flashlightController", &InteractableFlashlight::flashlightController);
    f.Field("itemType", &InteractableFlashlight::itemType);
    f.Field("pickupSound", &InteractableFlashlight::pickupSound);
    f.State("audioSource", &InteractableFlashlight::audioSource);
}

void InteractableFlashlight::Start() { audioSource = TakeOrAddAudioSource(*this); }

void InteractableFlashlight::Interact() {
    if (PlayerControlBlocker::IsBlocked) return;
    BeginPickup(*this, pickupSound, audioSource);
    // Set before FinishPickup, which destroys this object at once when there is no sound. Using
    // the thing again while the sound plays just sets the same flag again.
    if (FlashlightController* controller = flashlightController.Get()) controller->hasFlashlight = true;
    FinishPickup(*this, itemType, pickupSound);
}

}  // namespace kv::game
