/*
 * Start hides the graphic and launches a coroutine that waits, then raises the alpha through
 * Blend.
 */
#include "game/presentation/UIFadeInOnStart.h"

#include "engine/ui/Graphic.h"
#include "game/world/Blend.h"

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
    co_await Blend(fadeDuration, [this](float f) {
        // The target is looked up again on every step, so one that disappears mid-fade is skipped.
        if (Graphic* graphic = targetGraphic.Get()) graphic->SetAlpha(f);
    });
    if (Graphic* graphic = targetGraphic.Get()) graphic->SetAlpha(1);
}

}  // namespace kv::game
