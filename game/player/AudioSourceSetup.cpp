/*
 * Finds or creates audio sources for the game's components and plays one-shots on them. The
 * Component overloads only forward to the owner's object, and RequireAudioSource builds on
 * TakeOrAddAudioSource before imposing its own settings.
 */
#include "game/player/AudioSourceSetup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace kv::game {

AudioSource* TakeOrAddAudioSource(SceneObject& object, float addedSpatialBlend, bool addedLooped) {
    // The callback sets up a newly added source only; one that was already there keeps its scene
    // settings.
    return object.GetOrAddComponent<AudioSource>([addedSpatialBlend, addedLooped](AudioSource& source) {
        source.playOnAwake = false;
        source.spatialBlend = addedSpatialBlend;
        source.loop = addedLooped;
    });
}

AudioSource* TakeOrAddAudioSource(Component& owner, float addedSpatialBlend) {
    return TakeOrAddAudioSource(owner.Object(), addedSpatialBlend);
}

AudioSource* RequireAudioSource(Component& owner, float spatialBlend) {
    AudioSource* source = TakeOrAddAudioSource(owner, spatialBlend);
    // Set again here because a source found on the object may still be marked to play on wake.
    source->playOnAwake = false;
    source->spatialBlend = spatialBlend;
    return source;
}

AudioSource* AddAudioSource(SceneObject& object, float spatialBlend) {
    AudioSource* source = object.AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = spatialBlend;
    return source;
}

AudioSource* AddAudioSource(Component& owner, float spatialBlend) {
    return AddAudioSource(owner.Object(), spatialBlend);
}

void PlayOneShot(AudioSource* source, AudioClip* clip) {
    if (source && clip) source->PlayOneShot(clip);
}

}  // namespace kv::game
