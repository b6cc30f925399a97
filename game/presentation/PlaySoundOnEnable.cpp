/*
 * Awake secures the audio source and OnEnable plays through it, so the source must exist before
 * the first activation is handled.
 */
#include "game/presentation/PlaySoundOnEnable.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace kv::game {

void PlaySoundOnEnable::Describe(Fields<PlaySoundOnEnable>& f) {
    f.Field("soundClip1", &PlaySoundOnEnable::soundClip1);
    f.Field("soundClip2", &PlaySoundOnEnable::soundClip2);
    f.State("audioSource", &PlaySoundOnEnable::audioSource);
}

void PlaySoundOnEnable::Awake() {
    audioSource = GetOrAddComponent<AudioSource>([](AudioSource& s) {
        s.playOnAwake = false;
        s.spatialBlend = 1;
    });
}

void PlaySoundOnEnable::OnEnable() {
    AudioSource* source = audioSource.Get();
    if (!source) return;
    // Each clip is tested on its own, and one-shots can overlap on one source, so the second does
    // not cut off the first.
    if (soundClip1) source->PlayOneShot(soundClip1);
    if (soundClip2) source->PlayOneShot(soundClip2);
}

}  // namespace kv::game
