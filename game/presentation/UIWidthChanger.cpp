/*
 * Start applies the initial width and launches a coroutine that waits, then interpolates to the
 * final width.
 */
#include "game/presentation/UIWidthChanger.h"

#include "engine/ui/RectTransform.h"
#include "game/world/Blend.h"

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
    // The target may have gone during the delay, and its height is read next.
    if (!targetRect) co_return;
    float height = targetRect->Height();
    co_await Blend(duration, [this, height](float f) {
        // From 100 to 300, f = 0.5 gives 200; a smaller target width shrinks the rectangle in the
        // same way.
        float width = startWidth + (targetWidth - startWidth) * f;
        if (RectTransform* rect = targetRect.Get()) rect->SetSize({width, height});
    });
    if (RectTransform* rect = targetRect.Get()) rect->SetWidth(targetWidth);
}

}  // namespace kv::game
