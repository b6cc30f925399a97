/*
 * Obtains an audio source in Awake and fires the assigned clips through it on each enable.
 */
#include "game/presentation/PlaySoundOnEnable.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/player/AudioSourceSetup.h"

namespace kv::game {

void PlaySoundOnEnable::Describe(Fields<PlaySoundOnEnable>& f) {
    f.Field("soundClip1", &PlaySoundOnEnable::soundClip1);
    f.Field("soundClip2", &PlaySoundOnEnable::soundClip2);
    f.State("audioSource", &PlaySoundOnEnable::audioSource);
}

void PlaySoundOnEnable::Awake() { audioSource = TakeOrAddAudioSource(*this); }

void PlaySoundOnEnable::OnEnable() {
    AudioSource* source = audioSource.Get();
    if (!source) return;
    // One-shots overlap on a single source, so the second clip does not cut off the first.
    if (soundClip1) source->PlayOneShot(soundClip1);
    if (soundClip2) source->PlayOneShot(soundClip2);
}

}  // namespace kv::game
