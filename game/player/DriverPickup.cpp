#include "game/player/DriverPickup.h"

#include "engine/audio/AudioClip.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/Pickup.h"
#include "game/player/PlayerControlBlocker.h"

namespace kv::game {

void DriverPickup::Describe(Fields<DriverPickup>& f) { f.Field("pickupSound", &DriverPickup::pickupSound); }

void DriverPickup::Start() { audioSource = TakeOrAddAudioSource(*this); }

void DriverPickup::Interact() {
    if (PlayerControlBlocker::IsBlocked) return;
    BeginPickup(*this, pickupSound, audioSource);
    FinishPickup(*this, ItemType::Driver, pickupSound);
}

}  // namespace kv::game
