/*
 * Plays random clips at random intervals while a player is inside the trigger volume. Entering
 * starts a coroutine that waits, picks and plays; leaving stops both the coroutine and the source.
 * The isPlayerInside flag links the two handlers and the loop.
 */
#include "game/presentation/RandomAreaSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "game/player/AudioSourceSetup.h"

namespace kv::game {

void RandomAreaSound::Describe(Fields<RandomAreaSound>& f) {
    f.Field("soundClips", &RandomAreaSound::soundClips);
    f.Field("minDelay", &RandomAreaSound::minDelay);
    f.Field("maxDelay", &RandomAreaSound::maxDelay);
    f.State("audioSource", &RandomAreaSound::audioSource);
    f.State("isPlayerInside", &RandomAreaSound::isPlayerInside);
}

void RandomAreaSound::Start() { audioSource = RequireAudioSource(*this); }

void RandomAreaSound::OnTriggerEnter(Collider& other) {
    // A second enter event while the flag is set is ignored, so two loops never run side by side.
    if (!other.Object().CompareTag("Player") || isPlayerInside) return;
    isPlayerInside = true;
    soundRoutine = StartRoutine(PlayRandomSoundLoop());
}

void RandomAreaSound::OnTriggerExit(Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    isPlayerInside = false;
    if (soundRoutine) {
        StopRoutine(soundRoutine);
        soundRoutine = {};
    }
    if (AudioSource* source = audioSource.Get()) source->Stop();
}

Routine RandomAreaSound::PlayRandomSoundLoop() {
    for (;;) {
        co_await Seconds(Random::Range(minDelay, maxDelay));
        // Checked after the wait, since the state may have changed meanwhile; an empty list ends
        // the loop before an index is drawn.
        if (!isPlayerInside || soundClips.empty()) co_return;
        AudioClip* clip = soundClips[Random::Range(0, static_cast<int>(soundClips.size()))];
        AudioSource* source = audioSource.Get();
        if (clip && source) source->PlayOneShot(clip);
    }
}

}  // namespace kv::game
