// A siren zone: while the player is inside, the siren lamp spins about its own up axis and its
// looping sound plays at full volume; leaving stops the lamp at once and fades the sound out over
// one second. Re-entering during the fade brings the sound back to full without restarting it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class SirenZoneTrigger : public Component {
public:
    static constexpr float kFadeOutSeconds = 1;

    ObjectRef rotatingSiren;         // the lamp that spins and carries the sound
    AudioClip* sirenClip = nullptr;  // the looping siren sound
    float rotationSpeed = 360;       // degrees per second

    static void Describe(Fields<SirenZoneTrigger>& f);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Routine FadeOutSiren();

    Ref<AudioSource> sirenAudioSource;  // the lamp's source (added, looped and positional, if missing)
    bool isPlayerInside = false;
    RoutineHandle fadeOutRoutine;  // the latest fade-out
};

}  // namespace kv::game
