// Footsteps by speed: one clip every `stepInterval` seconds while the character controller on the
// same object moves faster than 0.1 units per second.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class AudioClip;
class AudioSource;
class CharacterController;
}  // namespace kv

namespace kv::game {

class FootstepSound : public Component {
public:
    static constexpr float kMinimumSpeed = 0.1f;  // units per second

    Ref<AudioSource> footstepSource;
    AudioClip* footstepClip = nullptr;
    float stepInterval = 0.4f;  // seconds between steps

    static void Describe(Fields<FootstepSound>& f);

    void Start() override;
    void Update() override;

private:
    Ref<CharacterController> controller;
    float stepTimer = 0;  // seconds of walking since the last step
};

}  // namespace kv::game
