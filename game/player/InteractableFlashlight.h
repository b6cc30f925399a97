// The hand light lying in the world: picking it up gives the Flashlight kind and lets the player's
// FlashlightController switch its light from then on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/FlashlightController.h"
#include "game/player/IInteractable.h"
#include "game/player/ItemType.h"

namespace kv::game {

class InteractableFlashlight : public Component, public IInteractable {
public:
    Ref<FlashlightController> flashlightController;  // the light on the player's camera; required
    ItemType itemType = ItemType::Flashlight;
    AudioClip* pickupSound = nullptr;

    static void Describe(Fields<InteractableFlashlight>& f);

    void Start() override;
    void Interact() override;  // refused while the player is blocked

private:
    Ref<AudioSource> audioSource;
};

}  // namespace kv::game
