/*
 * Plays the exit from the screen as one coroutine: PlayTransition starts it, the white image fades
 * out, the black one fades in, and the next scene is loaded at the end. isTransitioning guards
 * against a second run.
 */
#include "game/flow/StartTransition.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace kv::game {

void StartTransition::Describe(Fields<StartTransition>& f) {
    f.Field("whiteFlashImage", &StartTransition::whiteFlashImage);
    f.Field("blackFadeImage", &StartTransition::blackFadeImage);
    f.Field("whiteFadeDuration", &StartTransition::whiteFadeDuration);
    f.Field("blackFadeDelay", &StartTransition::blackFadeDelay);
    f.Field("blackFadeDuration", &StartTransition::blackFadeDuration);
    f.Field("nextSceneName", &StartTransition::nextSceneName);
    f.State("isTransitioning", &StartTransition::isTransitioning);
    f.Operation("PlayTransition", &StartTransition::PlayTransition);
}

void StartTransition::OnEnable() {
    isTransitioning = false;
}

void StartTransition::PlayTransition() {
    // The flag is cleared only in OnEnable, so clicks stay ignored even after the fade has ended
    // and the scene load was requested.
    if (isTransitioning) return;
    isTransitioning = true;
    StartRoutine(Transition());
}

Routine StartTransition::Transition() {
    if (Image* white = whiteFlashImage.Get()) {
        white->Object().SetActive(true);
        white->SetAlpha(1);
    }
    float t = 0;
    while (t < whiteFadeDuration) {
        t += Time::DeltaTime();
        // Linear: 0.15 s into a 0.3 s fade the alpha is 0.5.
        if (Image* white = whiteFlashImage.Get()) white->SetAlpha(1 - Clamp01(t / whiteFadeDuration));
        co_await NextFrame();
    }
    if (Image* white = whiteFlashImage.Get()) {
        white->SetAlpha(0);
        white->Object().SetActive(false);
    }

    co_await Seconds(blackFadeDelay);

    if (Image* black = blackFadeImage.Get()) {
        black->Object().SetActive(true);
        black->SetAlpha(0);
    }
    t = 0;
    while (t < blackFadeDuration) {
        t += Time::DeltaTime();
        float x = Clamp01(t / blackFadeDuration);
        // Smoothstep, slow at both ends: x = 0.25 gives 0.0625 * 2.5 = 0.156, and x = 0.5 gives
        // 0.5.
        if (Image* black = blackFadeImage.Get()) black->SetAlpha(x * x * (3 - 2 * x));
        co_await NextFrame();
    }
    // With a blackFadeDuration of 0 the loop never runs, and this line alone makes the screen
    // black.
    if (Image* black = blackFadeImage.Get()) black->SetAlpha(1);
    SceneManager::LoadScene(nextSceneName);
}

}  // namespace kv::game
