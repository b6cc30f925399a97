// A usable thing that gives one item kind (the key, the pipe, the CD package) and then vanishes
// when its pickup sound has played out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"
#include "game/player/ItemType.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class KeyPickup : public Component, public IInteractable {
public:
    ItemType itemType = ItemType::Key;
    AudioClip* pickupSound = nullptr;  // played from the thing itself; its length delays the vanishing

    static void Describe(Fields<KeyPickup>& f);

    void Start() override;
    void Interact() override;  // refused while the player is blocked

private:
    Ref<AudioSource> audioSource;
};

}  // namespace kv::game
