/*
 * Drives a rotating siren lamp and its sound from the enter and exit events of a trigger volume.
 * Start prepares a silent source on the lamp, and the handlers switch isPlayerInside, which Update
 * reads to decide whether to spin. The sound is handled apart from the spin: entry sets the volume
 * directly, while exit hands it to a fade coroutine.
 */
#include "game/presentation/SirenZoneTrigger.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/player/AudioSourceSetup.h"
#include "game/world/Blend.h"

namespace kv::game {

void SirenZoneTrigger::Describe(Fields<SirenZoneTrigger>& f) {
    f.Field("rotatingSiren", &SirenZoneTrigger::rotatingSiren);
    f.Field("sirenClip", &SirenZoneTrigger::sirenClip);
    f.Field("rotationSpeed", &SirenZoneTrigger::rotationSpeed);
    f.State("sirenAudioSource", &SirenZoneTrigger::sirenAudioSource);
    f.State("isPlayerInside", &SirenZoneTrigger::isPlayerInside);
}

void SirenZoneTrigger::Start() {
    SceneObject* lamp = rotatingSiren.Get();
    if (!lamp) {
        Log::Warning("rotatingSiren이 할당되지 않았습니다.");
        // Without a lamp the source stays empty, so both trigger handlers return early and the
        // flag never turns on.
        return;
    }
    AudioSource* source = TakeOrAddAudioSource(*lamp, 1, /*addedLooped=*/true);
    source->clip = sirenClip;
    source->volume = 0;
    sirenAudioSource = source;
}

void SirenZoneTrigger::Update() {
    SceneObject* lamp = rotatingSiren.Get();
    if (isPlayerInside && lamp) lamp->GetTransform().Rotate(kUp, rotationSpeed * Time::DeltaTime());
}

void SirenZoneTrigger::OnTriggerEnter(Collider& other) {
    AudioSource* source = sirenAudioSource.Get();
    if (!source || !other.Object().CompareTag("Player")) return;
    isPlayerInside = true;
    // A fade still running would keep lowering the volume set on the next line, so it is stopped
    // first. The source is still playing then, and Play is skipped.
    if (fadeOutRoutine) StopRoutine(fadeOutRoutine);
    source->volume = 1;
    if (!source->IsPlaying()) source->Play();
}

void SirenZoneTrigger::OnTriggerExit(Collider& other) {
    if (!sirenAudioSource || !other.Object().CompareTag("Player")) return;
    isPlayerInside = false;
    fadeOutRoutine = StartRoutine(FadeOutSiren());
}

Routine SirenZoneTrigger::FadeOutSiren() {
    // The fade scales from the volume at exit: from 1, f = 0.25 gives 0.75.
    float startVolume = sirenAudioSource ? sirenAudioSource->volume : 0;
    co_await Blend(kFadeOutSeconds, [this, startVolume](float f) {
        if (AudioSource* source = sirenAudioSource.Get()) source->volume = startVolume * (1 - f);
    });
    if (AudioSource* source = sirenAudioSource.Get()) {
        source->Stop();
        source->volume = 0;
    }
}

}  // namespace kv::game
