/*
 * Runs a timed hide sequence as a routine: OnEnable starts it, Hide waits, plays the sound, scales
 * the object in two equal halves and finally deactivates it.
 */
#include "game/presentation/PopupAutoHide.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/player/AudioSourceSetup.h"

namespace kv::game {

void PopupAutoHide::Describe(Fields<PopupAutoHide>& f) {
    f.Field("waitDuration", &PopupAutoHide::waitDuration);
    f.Field("animationDuration", &PopupAutoHide::animationDuration);
    f.Field("bounceScale", &PopupAutoHide::bounceScale);
    f.Field("hideSound", &PopupAutoHide::hideSound);
    f.State("audioSource", &PopupAutoHide::audioSource);
    f.State("rectTransform", &PopupAutoHide::rectTransform);
}

void PopupAutoHide::Awake() {
    rectTransform = GetComponent<RectTransform>();
    // The source exists only if the clip was set by now; Hide checks both before playing.
    if (!hideSound) return;
    audioSource = AddAudioSource(*this, 0);
}

void PopupAutoHide::OnEnable() {
    // Ends a sequence left from an earlier activation, so two never drive the scale together.
    if (hideCoroutine) StopRoutine(hideCoroutine);
    hideCoroutine = StartRoutine(Hide());
}

void PopupAutoHide::SetScale(float scale) { GetTransform().SetLocalScale(Vec3(scale)); }

Routine PopupAutoHide::Hide() {
    co_await Seconds(waitDuration);
    if (hideSound && audioSource) audioSource->PlayOneShot(hideSound);
    float half = animationDuration * 0.5f;
    float timer = 0;
    while (timer < half) {
        // With bounceScale 1.1 and half 0.15, a timer of 0.075 gives 1.05. A zero duration skips
        // both loops, so half is never a zero divisor.
        SetScale(1 + (bounceScale - 1) * Clamp01(timer / half));
        timer += Time::DeltaTime();
        co_await NextFrame();
    }
    SetScale(bounceScale);
    timer = 0;
    while (timer < half) {
        SetScale(bounceScale * (1 - Clamp01(timer / half)));
        timer += Time::DeltaTime();
        co_await NextFrame();
    }
    SetScale(0);
    // Cleared first: deactivating the object ends this very routine.
    hideCoroutine = {};
    Object().SetActive(false);
}

}  // namespace kv::game
