/*
 * Plays one sound on the first matching entry and shapes its volume over time. OnTriggerEnter
 * starts the source and resets the timer; Update then does the rest, counting time, fading and
 * stopping. Because hasPlayed is never cleared, it both blocks later entries and enables Update.
 */
#include "game/presentation/TriggerSoundPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/player/AudioSourceSetup.h"

#include <sstream>

namespace kv::game {

void TriggerSoundPlayer::Describe(Fields<TriggerSoundPlayer>& f) {
    f.Field("playerTag", &TriggerSoundPlayer::playerTag);
    f.Field("triggerSound", &TriggerSoundPlayer::triggerSound);
    f.Field("maxVolume", &TriggerSoundPlayer::maxVolume);
    f.Field("duration", &TriggerSoundPlayer::duration);
    f.State("audioSource", &TriggerSoundPlayer::audioSource);
    f.State("hasPlayed", &TriggerSoundPlayer::hasPlayed);
    f.State("timer", &TriggerSoundPlayer::timer);
    f.State("isFadingOut", &TriggerSoundPlayer::isFadingOut);
}

void TriggerSoundPlayer::Start() {
    // Always a new source, even beside an existing one: its settings are this component's own.
    audioSource = AddAudioSource(*this, 1);
    audioSource->volume = 0;
}

void TriggerSoundPlayer::OnTriggerEnter(Collider& other) {
    AudioSource* source = audioSource.Get();
    // An entry with no clip or no source returns before hasPlayed is set, so it does not use up
    // the single play.
    if (hasPlayed || !other.Object().CompareTag(playerTag) || !triggerSound || !source) return;
    source->clip = triggerSound;
    source->volume = maxVolume;
    source->Play();
    isFadingOut = false;
    timer = 0;
    hasPlayed = true;
    std::ostringstream line;
    line << "사운드 시작됨 (지속시간: " << duration << "초)";
    Log::Info(line.str());
}

void TriggerSoundPlayer::Update() {
    AudioSource* source = audioSource.Get();
    // Once the source stops, by the cut-off below or because a shorter clip ran out, the timer no
    // longer advances.
    if (!hasPlayed || !source || !source->IsPlaying()) return;
    timer += Time::DeltaTime();
    float remaining = duration - timer;
    if (remaining <= kFadeSeconds) isFadingOut = true;
    // With duration 10 and maxVolume 1, a timer of 7.5 leaves 2.5 seconds and gives volume 0.5. A
    // duration under five seconds starts partway down the ramp: 3 seconds begins near 0.6 of
    // maxVolume. The clamp keeps the last frame from going negative.
    if (isFadingOut) source->volume = Clamp01(remaining / kFadeSeconds) * maxVolume;
    if (timer >= duration) source->Stop();
}

}  // namespace kv::game
