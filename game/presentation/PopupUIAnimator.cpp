/*
 * Animates a popup's scale with a routine that advances once per frame. OnEnable and outside
 * callers both go through Play, which resets the scale, replaces a running animation and starts
 * PopIn; the handle tells whether one is running.
 */
#include "game/presentation/PopupUIAnimator.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/player/AudioSourceSetup.h"

namespace kv::game {

void PopupUIAnimator::Describe(Fields<PopupUIAnimator>& f) {
    f.Field("duration", &PopupUIAnimator::duration);
    f.Field("bounceScale", &PopupUIAnimator::bounceScale);
    f.Field("playOnEnable", &PopupUIAnimator::playOnEnable);
    f.Field("popSound", &PopupUIAnimator::popSound);
    f.Operation("Play", &PopupUIAnimator::Play);
    f.State("rectTransform", &PopupUIAnimator::rectTransform);
    f.State("audioSource", &PopupUIAnimator::audioSource);
}

void PopupUIAnimator::Awake() {
    rectTransform = GetComponent<RectTransform>();
    if (!popSound) return;
    audioSource = AddAudioSource(*this, 0);
}

void PopupUIAnimator::OnEnable() {
    if (playOnEnable) Play();
}

// The popup's scale is its object's local scale (the rectangle takes it from there).
void PopupUIAnimator::SetScale(float scale) { GetTransform().SetLocalScale(Vec3(scale)); }

void PopupUIAnimator::Play() {
    // Hides the popup before the routine starts, so its former size does not show first.
    SetScale(0);
    // Two routines at once would write competing scales.
    if (animationCoroutine) StopRoutine(animationCoroutine);
    animationCoroutine = StartRoutine(PopIn());
}

Routine PopupUIAnimator::PopIn() {
    if (popSound && audioSource) audioSource->PlayOneShot(popSound);
    float half = duration * 0.5f;
    float timer = 0;
    // Grow: the first frame shows scale 0.
    while (timer < half) {
        SetScale(bounceScale * Clamp01(timer / half));
        timer += Time::DeltaTime();
        co_await NextFrame();
    }
    // The loop ends without having written the peak, so it is set exactly here.
    SetScale(bounceScale);
    timer = 0;
    // Settle.
    while (timer < half) {
        // Runs from bounceScale to 1: with 1.1, halfway through this half gives 1.05.
        SetScale(bounceScale + (1 - bounceScale) * Clamp01(timer / half));
        timer += Time::DeltaTime();
        co_await NextFrame();
    }
    SetScale(1);
    // Marks the animation as finished, so the next Play has no old routine to stop.
    animationCoroutine = {};
}

}  // namespace kv::game
