/*
 * Gives the player the Driver item on interaction. Start finds or adds the audio source that
 * Interact later hands to BeginPickup; FinishPickup follows in the same call, with no wait between
 * them.
 */
#include "game/player/DriverPickup.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/Pickup.h"
#include "game/player/PlayerControlBlocker.h"

namespace kv::game {

void DriverPickup::Describe(Fields<DriverPickup>& f) {
    f.Field("pickupSound", &DriverPickup::pickupSound);
    f.State("audioSource", &DriverPickup::audioSource);
}

void DriverPickup::Start() { audioSource = TakeOrAddAudioSource(*this); }

void DriverPickup::Interact() {
    if (PlayerControlBlocker::IsBlocked) return;
    BeginPickup(*this, pickupSound, audioSource);
    FinishPickup(*this, ItemType::Driver, pickupSound);
}

}  // namespace kv::game
