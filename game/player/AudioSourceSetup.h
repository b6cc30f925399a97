// The audio-source habit shared by the world's things: use the source already on the object, or add
// one that does not play on wake, and play sounds as overlapping one-shots.
#pragma once

namespace kv {
class AudioClip;
class AudioSource;
class Component;
}  // namespace kv

namespace kv::game {

// The first AudioSource on `owner`'s object, or a new one (playOnAwake false, spatialBlend
// `addedSpatialBlend`: 1 positional, 0 interface). An existing source is returned untouched.
AudioSource* TakeOrAddAudioSource(Component& owner, float addedSpatialBlend = 1);

// Plays `clip` once over whatever `source` plays; nothing when either is missing.
void PlayOneShot(AudioSource* source, AudioClip* clip);

}  // namespace kv::game

namespace kv::game {

// For components that require a source: takes or adds one and sets it not to play on wake and
// fully positional, whether it was there before or not.
AudioSource* RequireAudioSource(Component& owner);

}  // namespace kv::game
