// The audio-source habits of the game's components, so that each says which one it follows
// instead of spelling it out. Every source made here does not play on wake.
//
//   TakeOrAddAudioSource(*this, 0);   // the source already there, untouched, or a new one
//   RequireAudioSource(*this);        // the same, then set up whether it was there or not
//   AddAudioSource(*this, 0);         // always a new one beside any other: its settings are ours
//   PlayOneShot(source, clip);        // overlapping one-shot; nothing when either is missing
//
// Spatial blend: 1 positional (world sounds), 0 interface sounds.
#pragma once

namespace kv {
class AudioClip;
class AudioSource;
class Component;
class SceneObject;
}  // namespace kv

namespace kv::game {

// The first AudioSource on `object`, or a new one (spatialBlend `addedSpatialBlend`, looped when
// `addedLooped`). An existing source is returned untouched.
AudioSource* TakeOrAddAudioSource(SceneObject& object, float addedSpatialBlend = 1, bool addedLooped = false);
// The same on `owner`'s object.
AudioSource* TakeOrAddAudioSource(Component& owner, float addedSpatialBlend = 1);

// For components that require a source: takes or adds one on `owner`'s object and sets it not to
// play on wake and to `spatialBlend`, whether it was there before or not.
AudioSource* RequireAudioSource(Component& owner, float spatialBlend = 1);

// A new AudioSource on `object` (spatialBlend `spatialBlend`), added beside any it has already.
AudioSource* AddAudioSource(SceneObject& object, float spatialBlend);
// The same on `owner`'s object.
AudioSource* AddAudioSource(Component& owner, float spatialBlend);

// Plays `clip` once over whatever `source` plays; nothing when either is missing.
void PlayOneShot(AudioSource* source, AudioClip* clip);

}  // namespace kv::game
