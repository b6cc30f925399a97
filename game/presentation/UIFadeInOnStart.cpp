/*
 * Start hides the graphic before the routine begins, so it doesn't show during the delay, and
 * FadeIn then raises its alpha.
 */
#include "game/presentation/UIFadeInOnStart.h"

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace kv::game {

void UIFadeInOnStart::Describe(Fields<UIFadeInOnStart>& f) {
    f.Field("targetGraphic", &UIFadeInOnStart::targetGraphic);
    f.Field("delayBeforeFade", &UIFadeInOnStart::delayBeforeFade);
    f.Field("fadeDuration", &UIFadeInOnStart::fadeDuration);
}

void UIFadeInOnStart::Start() {
    if (!targetGraphic) return;
    targetGraphic->SetAlpha(0);
    StartRoutine(FadeIn());
}

Routine UIFadeInOnStart::FadeIn() {
    if (delayBeforeFade > 0) co_await Seconds(delayBeforeFade);
    float elapsed = 0;
    while (elapsed < fadeDuration) {
        elapsed += Time::DeltaTime();
        // With a fade of 1.5 seconds, 0.6 elapsed gives 0.4. A zero duration skips the loop and
        // its division, leaving the final line to show the graphic.
        if (Graphic* graphic = targetGraphic.Get()) graphic->SetAlpha(Clamp01(elapsed / fadeDuration));
        co_await NextFrame();
    }
    if (Graphic* graphic = targetGraphic.Get()) graphic->SetAlpha(1);
}

}  // namespace kv::game
