/*
 * Plays the exit as one coroutine, with isTransitioning keeping a second press from starting
 * another beside it. Each fade sets its image's first alpha, blends, then sets the final alpha
 * outright. The flag is not cleared at the end, so presses stay ignored until OnEnable runs.
 */
#include "game/flow/StartTransition.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "game/world/Blend.h"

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
    if (isTransitioning) return;
    isTransitioning = true;
    StartRoutine(Transition());
}

Routine StartTransition::Transition() {
    if (Image* white = whiteFlashImage.Get()) {
        white->Object().SetActive(true);
        white->SetAlpha(1);
    }
    co_await Blend(whiteFadeDuration, [this](float f) {
        // Looked up on each step because the image may be destroyed between frames.
        if (Image* white = whiteFlashImage.Get()) white->SetAlpha(1 - f);
    });
    if (Image* white = whiteFlashImage.Get()) {
        white->SetAlpha(0);
        white->Object().SetActive(false);
    }

    co_await Seconds(blackFadeDelay);

    if (Image* black = blackFadeImage.Get()) {
        black->Object().SetActive(true);
        // Cleared before the blend begins, so an image authored opaque does not show as a black
        // frame.
        black->SetAlpha(0);
    }
    co_await Blend(blackFadeDuration, [this](float x) {
        // Eases in and out: x 0.25 gives about 0.16, 0.5 gives 0.5, and the slope is zero at both
        // ends.
        if (Image* black = blackFadeImage.Get()) black->SetAlpha(x * x * (3 - 2 * x));
    });
    if (Image* black = blackFadeImage.Get()) black->SetAlpha(1);
    SceneManager::LoadScene(nextSceneName);
}

}  // namespace kv::game
