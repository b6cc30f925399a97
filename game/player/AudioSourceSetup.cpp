#include "game/player/AudioSourceSetup.h"

#include "engine/audio/AudioSource.h"

namespace kv::game {

AudioSource* TakeOrAddAudioSource(Component& owner, float addedSpatialBlend) {
    if (auto* existing = owner.GetComponent<AudioSource>()) return existing;
    // Added sources carry no clip, so the play-on-wake of the moment they are enabled plays nothing.
    auto* source = owner.Object().AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = addedSpatialBlend;
    return source;
}

void PlayOneShot(AudioSource* source, AudioClip* clip) {
    if (source && clip) source->PlayOneShot(clip);
}

}  // namespace kv::game
