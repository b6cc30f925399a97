// A wardrobe door screwed shut. Without a screwdriver a use rattles it and looking at it from up to
// 3 units shows the "need a screwdriver" notice; with one, a use swings it open (eased) for good,
// ignoring further uses for the second it takes. The screwdriver is kept.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class DrawerNeedDriver : public Component, public IInteractable {
public:
    float openAngleY = -90;  // degrees added to the closed Y angle
    float openSpeed = 2;     // eased-swing rate per second
    AudioClip* drawerOpenSound = nullptr;
    AudioClip* drawerLockedSound = nullptr;
    ObjectRef needDriverUI;  // shown while looked at without a screwdriver

    static constexpr float kLookReach = 3;      // units, from the main camera
    static constexpr float kFinishSeconds = 1;  // uses are ignored this long after opening starts

    static void Describe(Fields<DrawerNeedDriver>& f);

    void Start() override;
    void Update() override;
    void Interact() override;

    bool IsOpened() const { return isOpened; }

private:
    void CheckLook();
    Routine FinishOpening();

    Quat closedRotation{kIdentity};
    Quat openedRotation{kIdentity};
    Quat targetRotation{kIdentity};
    Ref<AudioSource> audioSource;
    bool isOpened = false;
    bool isRattling = false;
    bool isOpening = false;
    bool isLookingAt = false;
};

}  // namespace kv::game
