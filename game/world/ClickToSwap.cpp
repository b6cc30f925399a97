/*
 * Answers a use by asking the shared inventory for requiredItem, then either swaps two scene
 * objects or plays failSound through the source stored by Start. No flag records the swap; it
 * shows only in which objects are active.
 */
#include "game/world/ClickToSwap.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/InventoryManager.h"
#include "game/player/LookAtText.h"

namespace kv::game {

void ClickToSwap::Describe(Fields<ClickToSwap>& f) {
    f.Field("targetToActivate", &ClickToSwap::targetToActivate);
    f.Field("failSound", &ClickToSwap::failSound);
    f.State("requiredItem", &ClickToSwap::requiredItem);
    f.State("audioSource", &ClickToSwap::audioSource);
}

void ClickToSwap::Start() { audioSource = TakeOrAddAudioSource(*this); }

void ClickToSwap::Interact() {
    InventoryManager* inventory = InventoryManager::Instance.Get();
    if (inventory && inventory->HasItem(requiredItem)) {
        if (LookAtText* prompt = GetComponent<LookAtText>()) prompt->HidePrompt();
        if (SceneObject* target = targetToActivate.Get()) target->SetActive(true);
        // Runs even when targetToActivate is unset, in which case this object goes away with
        // nothing in its place.
        Object().SetActive(false);
        return;
    }
    Log::Info("[ClickToSwap] CrowBar가 없어 상호작용할 수 없습니다.");
    PlayOneShot(audioSource, failSound);
}

}  // namespace kv::game
