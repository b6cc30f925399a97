#include "game/player/AudioSourceSetup.h"

#include "engine/audio/AudioSource.h"

namespace kv::game {

AudioSource* TakeOrAddAudioSource(Component& owner, float addedSpatialBlend) {
    return owner.Object().GetOrAddComponent<AudioSource>([addedSpatialBlend](AudioSource& source) {
        source.playOnAwake = false;
        source.spatialBlend = addedSpatialBlend;
    });
}

void PlayOneShot(AudioSource* source, AudioClip* clip) {
    if (source && clip) source->PlayOneShot(clip);
}

}  // namespace kv::game

namespace kv::game {

AudioSource* RequireAudioSource(Component& owner) {
    AudioSource* source = TakeOrAddAudioSource(owner, 1);
    source->playOnAwake = false;
    source->spatialBlend = 1;
    return source;
}

}  // namespace kv::game
