// The key door: without its item a click rattles it (locked sound, 0.5 s); with it the item is used
// up (inventory and slot), the door swings open by openAngleY over 1/openSpeed seconds for good,
// its prompt never returns and the CD counter appears.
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

class LockedDoor : public Component, public IInteractable {
public:
    ItemType requiredItem = ItemType::Key;
    float openAngleY = 90;  // degrees added to the door's Y angle
    float openSpeed = 2;    // swing progress per second
    AudioClip* doorOpenClip = nullptr;
    AudioClip* doorLockedClip = nullptr;

    static void Describe(Fields<LockedDoor>& f);

    void Start() override;
    void Interact() override;

    bool IsOpen() const { return isOpen; }

private:
    Ref<AudioSource> audioSource;
    bool isOpen = false;
    bool isRattling = false;
};

}  // namespace kv::game
