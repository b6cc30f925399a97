/*
 * Carries out a pickup in two halves, feedback first and then the item itself, so that callers can
 * add their own steps between them.
 */
#include "game/player/Pickup.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/InventoryManager.h"
#include "game/player/InventoryUIManager.h"
#include "game/player/LookAtText.h"

namespace kv::game {

void BeginPickup(Component& pickup, AudioClip* pickupSound, AudioSource* audioSource) {
    if (LookAtText* prompt = pickup.GetComponent<LookAtText>()) prompt->HidePrompt();
    PlayOneShot(audioSource, pickupSound);
}

void FinishPickup(Component& pickup, ItemType kind, AudioClip* pickupSound) {
    if (InventoryManager* inventory = InventoryManager::Instance.Get()) inventory->AddItem(kind);
    // Runs even when AddItem found the kind already held; activating the slot again is harmless.
    if (InventoryUIManager* slots = InventoryUIManager::Instance.Get()) slots->ShowSlot(kind);
    // The delay follows the clip: a length of 1.5 keeps the object for 1.5 seconds, and a null
    // clip gives 0.
    float delay = pickupSound ? static_cast<float>(pickupSound->Length()) : 0.0f;
    SceneObject::Destroy(&pickup.Object(), delay);
}

}  // namespace kv::game
