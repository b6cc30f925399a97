/*
 * Start applies the first width and launches Sweep, which waits, interpolates and finishes on the
 * exact target width.
 */
#include "game/presentation/UIWidthChanger.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace kv::game {

void UIWidthChanger::Describe(Fields<UIWidthChanger>& f) {
    f.Field("targetRect", &UIWidthChanger::targetRect);
    f.Field("startWidth", &UIWidthChanger::startWidth);
    f.Field("targetWidth", &UIWidthChanger::targetWidth);
    f.Field("duration", &UIWidthChanger::duration);
    f.Field("delay", &UIWidthChanger::delay);
}

void UIWidthChanger::Start() {
    if (!targetRect) return;
    targetRect->SetWidth(startWidth);
    StartRoutine(Sweep());
}

Routine UIWidthChanger::Sweep() {
    if (delay > 0) co_await Seconds(delay);
    if (!targetRect) co_return;
    // Read once, after the delay, and reused in each SetSize; a height changed by other code
    // during the sweep is overwritten.
    float height = targetRect->Height();
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Time::DeltaTime();
        // From 100 to 300, a quarter of the duration gives 150. A smaller targetWidth shrinks the
        // rectangle the same way.
        float width = startWidth + (targetWidth - startWidth) * Clamp01(elapsed / duration);
        if (RectTransform* rect = targetRect.Get()) rect->SetSize({width, height});
        co_await NextFrame();
    }
    if (RectTransform* rect = targetRect.Get()) rect->SetWidth(targetWidth);
}

}  // namespace kv::game
