/*
 * Answers pointer events on its own object with one-shots, gated by two pieces of state: the time
 * of the last hover sound and a flag raised by the click. OnEnable lowers the flag but keeps the
 * time.
 */
#include "game/presentation/ButtonHoverSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace kv::game {

void ButtonHoverSound::Describe(Fields<ButtonHoverSound>& f) {
    f.Field("hoverSound", &ButtonHoverSound::hoverSound);
    f.Field("minInterval", &ButtonHoverSound::minInterval);
    f.Field("clickSound", &ButtonHoverSound::clickSound);
    f.State("audioSource", &ButtonHoverSound::audioSource);
    f.State("lastPlayTime", &ButtonHoverSound::lastPlayTime);
    f.State("isClicked", &ButtonHoverSound::isClicked);
    f.Requires<AudioSource>();
}

void ButtonHoverSound::Awake() {
    audioSource = GetComponent<AudioSource>();
    if (!audioSource) return;
    audioSource->playOnAwake = false;
    audioSource->spatialBlend = 0;
}

void ButtonHoverSound::OnEnable() { isClicked = false; }

void ButtonHoverSound::OnPointerEnter(PointerEventData&) {
    if (isClicked || !hoverSound || !audioSource) return;
    float now = static_cast<float>(Time::GameTime());
    // With 0.1, a hover at 2.00 s plays, one at 2.05 is dropped, and one at 2.11 plays, because a
    // dropped hover does not move `lastPlayTime`.
    if (now - lastPlayTime < minInterval) return;
    audioSource->PlayOneShot(hoverSound);
    lastPlayTime = now;
}

void ButtonHoverSound::OnPointerClick(PointerEventData&) {
    if (isClicked || !clickSound || !audioSource) return;
    audioSource->PlayOneShot(clickSound);
    // Reached only once a click sound has been started: without a `clickSound` the button never
    // falls silent.
    isClicked = true;
}

}  // namespace kv::game
