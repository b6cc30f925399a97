// A one-shot rotator: the first use turns the target by rotateAngleY about Y over rotateDuration
// seconds, then disables this component. Does not look at the inventory. Not placed in the game's
// scenes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class DriverUsableRotator : public Component, public IInteractable {
public:
    ObjectRef targetToRotate;  // defaults to this object
    float rotateAngleY = 180;  // degrees
    float rotateDuration = 1;  // seconds
    AudioClip* useSound = nullptr;

    static void Describe(Fields<DriverUsableRotator>& f);

    void Awake() override;
    void Start() override;
    void Interact() override;
    bool HasBeenUsed() const { return hasUsed; }

private:
    Routine Turn();

    Ref<AudioSource> audioSource;
    bool hasUsed = false;
    bool isRotating = false;
};

}  // namespace kv::game
