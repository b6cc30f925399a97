// The screwdriver: a pickup thing that always gives Driver.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class DriverPickup : public Component, public IInteractable {
public:
    AudioClip* pickupSound = nullptr;

    static void Describe(Fields<DriverPickup>& f);

    void Start() override;
    void Interact() override;  // refused while the player is blocked

private:
    Ref<AudioSource> audioSource;
};

}  // namespace kv::game
