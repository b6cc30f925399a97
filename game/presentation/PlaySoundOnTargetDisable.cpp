/*
 * Polls an object reference each frame and reacts once when it no longer points to a living
 * object.
 */
#include "game/presentation/PlaySoundOnTargetDisable.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/player/AudioSourceSetup.h"

namespace kv::game {

void PlaySoundOnTargetDisable::Describe(Fields<PlaySoundOnTargetDisable>& f) {
    f.Field("targetToWatch", &PlaySoundOnTargetDisable::targetToWatch);
    f.Field("soundOnDestroy", &PlaySoundOnTargetDisable::soundOnDestroy);
    f.State("audioSource", &PlaySoundOnTargetDisable::audioSource);
    f.State("hasPlayed", &PlaySoundOnTargetDisable::hasPlayed);
}

void PlaySoundOnTargetDisable::Start() {
    // Update can't tell a reference that was never set from a destroyed target, so without this
    // exit the sound would play straight away.
    if (!targetToWatch) {
        Log::Error("[PlaySoundOnTargetDisable] 대상 오브젝트가 할당되지 않았습니다!");
        SetEnabled(false);
        return;
    }
    audioSource = TakeOrAddAudioSource(*this);
}

void PlaySoundOnTargetDisable::Update() {
    if (hasPlayed || targetToWatch) return;
    AudioSource* source = audioSource.Get();
    if (soundOnDestroy && source) source->PlayOneShot(soundOnDestroy);
    // Keeps the sound from repeating if the component is enabled again later.
    hasPlayed = true;
    SetEnabled(false);
}

}  // namespace kv::game
