/*
 * Gives the configured item kind to the player when used, leaving the prompt, sound, inventory and
 * delayed destruction to the shared pickup steps.
 */
#include "game/player/KeyPickup.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/LookAtText.h"
#include "game/player/Pickup.h"
#include "game/player/PlayerControlBlocker.h"

namespace kv::game {

void KeyPickup::Describe(Fields<KeyPickup>& f) {
    f.Field("itemType", &KeyPickup::itemType);
    f.Field("pickupSound", &KeyPickup::pickupSound);
    f.State("audioSource", &KeyPickup::audioSource);
}

// Interact passes this source on to BeginPickup, so it is fetched once here, before any use.
void KeyPickup::Start() { audioSource = TakeOrAddAudioSource(*this); }

void KeyPickup::Interact() {
    if (PlayerControlBlocker::IsBlocked) return;
    // Only logs; the hiding itself happens in BeginPickup.
    if (GetComponent<LookAtText>()) Log::Info("KeyPickup: Hiding prompt before destroy.");
    BeginPickup(*this, pickupSound, audioSource);
    FinishPickup(*this, itemType, pickupSound);
}

}  // namespace kv::game
