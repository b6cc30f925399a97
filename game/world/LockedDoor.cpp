/*
 * Interact either opens the door or rattles it. Opening spends the item from the shared inventory,
 * latches isOpen and leaves the movement to a TimedSwing routine; a failed try hands it to Rattle,
 * which holds isRattling while it runs. The class does no work per frame of its own.
 */
#include "game/world/LockedDoor.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/InventoryManager.h"
#include "game/player/InventoryUIManager.h"
#include "game/player/LookAtText.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/world/CDCollectorManager.h"
#include "game/world/Motions.h"

namespace kv::game {

void LockedDoor::Describe(Fields<LockedDoor>& f) {
    f.Field("requiredItem", &LockedDoor::requiredItem);
    f.Field("openAngleY", &LockedDoor::openAngleY);
    f.Field("openSpeed", &LockedDoor::openSpeed);
    f.Field("doorOpenClip", &LockedDoor::doorOpenClip);
    f.Field("doorLockedClip", &LockedDoor::doorLockedClip);
    f.State("audioSource", &LockedDoor::audioSource);
    f.State("isOpen", &LockedDoor::isOpen);
    f.State("isRattling", &LockedDoor::isRattling);
}

void LockedDoor::Start() {
    audioSource = TakeOrAddAudioSource(*this);
    if (audioSource) audioSource->spatialBlend = 1;
}

void LockedDoor::Interact() {
    // A swing must not start during a rattle: Rattle writes the rotation each frame and finally
    // restores its starting one, which would fight the swing.
    if (isOpen || PlayerControlBlocker::IsBlocked || isRattling) return;
    // The scene always holds the inventory and its slots; without them the door stays locked.
    InventoryManager* inventory = InventoryManager::Instance.Get();
    if (inventory && inventory->HasItem(requiredItem)) {
        inventory->RemoveItem(requiredItem);
        if (InventoryUIManager* slots = InventoryUIManager::Instance.Get()) slots->HideSlot(requiredItem);
        PlayOneShot(audioSource, doorOpenClip);
        // Set as soon as the item is spent, so IsOpen is already true while the door is still
        // swinging and a further use cannot spend another item.
        isOpen = true;
        if (CDCollectorManager* collector = CDCollectorManager::Instance.Get()) collector->ShowCDUI(true);
        // The prompt now on screen stays until the aim leaves; it never shows again.
        if (LookAtText* prompt = GetComponent<LookAtText>()) prompt->isDisabled = true;
        StartRoutine(TimedSwing(&Object(), openAngleY, openSpeed));
        return;
    }
    PlayOneShot(audioSource, doorLockedClip);
    StartRoutine(Rattle(&Object(), isRattling));
}

}  // namespace kv::game
