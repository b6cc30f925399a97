// A hinged cabinet, wardrobe or box door: each use flips it between closed and open (its start
// rotation with openAngleY added to Y); the eased swing follows the latest aim, so a use mid-swing
// reverses it smoothly. Sets up the audio source on its object (positional, not playing on wake).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class InteractableDrawer : public Component, public IInteractable {
public:
    float openAngleY = -100;  // degrees added to the closed Y angle
    float openSpeed = 2;      // eased-swing rate per second
    AudioClip* openSound = nullptr;
    AudioClip* closeSound = nullptr;

    static void Describe(Fields<InteractableDrawer>& f);

    void Start() override;
    void Update() override;
    // No blocking check and no busy state: the ray's own blocking is enough.
    void Interact() override;

    bool IsOpened() const { return isOpened; }

private:
    Ref<AudioSource> audioSource;
    bool isOpened = false;
    Quat targetRotation{kIdentity};
    Quat closedRotation{kIdentity};
    Quat openedRotation{kIdentity};
};

}  // namespace kv::game
