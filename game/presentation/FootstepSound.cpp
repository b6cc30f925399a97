/*
 * Update gathers moving time in `stepTimer` and plays a clip whenever it reaches the interval; it
 * does nothing while the controller, source or clip is missing, which Start warns about for the
 * last two.
 */
#include "game/presentation/FootstepSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"

namespace kv::game {

void FootstepSound::Describe(Fields<FootstepSound>& f) {
    f.Field("footstepSource", &FootstepSound::footstepSource);
    f.Field("footstepClip", &FootstepSound::footstepClip);
    f.Field("stepInterval", &FootstepSound::stepInterval);
    f.State("controller", &FootstepSound::controller);
    f.State("stepTimer", &FootstepSound::stepTimer);
}

void FootstepSound::Start() {
    controller = GetComponent<CharacterController>();
    if (!footstepSource) Log::Warning("🔇 [FootstepSound] AudioSource가 비어 있음!");
    if (!footstepClip) Log::Warning("🎵 [FootstepSound] AudioClip이 비어 있음!");
}

void FootstepSound::Update() {
    CharacterController* body = controller.Get();
    AudioSource* source = footstepSource.Get();
    if (!body || !source || !footstepClip) return;
    if (Length(body->Velocity()) > kMinimumSpeed) {
        stepTimer += Time::DeltaTime();
        if (stepTimer >= stepInterval) {
            source->PlayOneShot(footstepClip);
            // The excess is dropped, so steps are never closer than the interval: frames of 0.03 s
            // give one every 0.42 s.
            stepTimer = 0;
        }
    } else {
        // After a stop, the first step again takes a full interval.
        stepTimer = 0;
    }
}

}  // namespace kv::game
