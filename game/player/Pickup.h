// The steps every pickup thing (KeyPickup, DriverPickup, InteractableFlashlight) shares when used.
// A used pickup stays in the world until its sound has played out from its own object, and can be
// used again meanwhile: the sound replays, the inventory is already holding the kind.
#pragma once

#include "game/player/ItemType.h"

namespace kv {
class AudioClip;
class AudioSource;
class Component;
}  // namespace kv

namespace kv::game {

// Hides the object's LookAtText prompt (if any) and plays the pickup sound over the source.
void BeginPickup(Component& pickup, AudioClip* pickupSound, AudioSource* audioSource);

// Adds `kind` to the inventory and shows its slot (each only if its manager exists), then destroys
// the pickup's object once the pickup sound's length has passed (at once without a sound).
void FinishPickup(Component& pickup, ItemType kind, AudioClip* pickupSound);

}  // namespace kv::game
