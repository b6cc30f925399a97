// The door only the keypad opens: a click just rattles it (locked sound); OpenByKeypad, after a
// correct code, swings it by openAngleY over 1/openSpeed seconds and hides the CD counter for good.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class AutoDoorByKeypad : public Component, public IInteractable {
public:
    float openAngleY = 90;  // degrees added to the door's Y angle
    float openSpeed = 2;    // swing progress per second
    AudioClip* doorOpenClip = nullptr;
    AudioClip* doorLockedClip = nullptr;

    static void Describe(Fields<AutoDoorByKeypad>& f);

    void Start() override;
    void Interact() override;
    // The only way to open it; once only. Does not wait for a running rattle.
    void OpenByKeypad();

    bool IsOpen() const { return isOpen; }

private:
    Ref<AudioSource> audioSource;
    bool isOpen = false;
    bool isRattling = false;
};

}  // namespace kv::game
