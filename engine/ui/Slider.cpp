/*
 * Clamps a number to two limits and mirrors it in the anchors of a fill and a handle rectangle.
 * The setters, normalized input and pointer drags all meet in Set, which stores the clamped
 * number, moves the anchors and then may raise onValueChanged. OnPointerDown records the grab
 * offset that later OnDrag calls subtract, so a drag relies on the press before it.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace kv {

void Slider::Describe(Fields<Slider>& f) {
    f.Inherit<Selectable>();
    f.Field("fillRect", &Slider::fillRect);
    f.Field("handleRect", &Slider::handleRect);
    f.Field("direction", &Slider::direction);
    f.Field("minValue", &Slider::minValue_);
    f.Field("maxValue", &Slider::maxValue_);
    f.Field("wholeNumbers", &Slider::wholeNumbers_);
    f.Field("value", &Slider::value_);
    f.Field("onValueChanged", &Slider::onValueChanged);
}

float Slider::ClampValue(float v) const {
    // Sorted so that minValue_ may exceed maxValue_ and Clamp still gets an ordered pair.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    // NaN and both infinities become the lower limit, so neither reaches the anchors.
    if (!std::isfinite(v)) v = lo;
    v = Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

float Slider::Value() const { return ClampValue(value_); }

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    if (Value() == clamped) {
        value_ = clamped;
        // Needed even for an equal value, because a moved limit shifts its place: 5 sits at 0.5 of
        // 0..10 but at 0.25 of 0..20.
        UpdateVisuals();
        return;
    }
    // Stored before the event, so a listener reading Value() gets the new number.
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(clamped);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    // Equal limits would make the interpolation divide by zero.
    if (minValue_ == maxValue_) return 0;
    return InverseLerp(minValue_, maxValue_, Value());
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * Clamp01(t)); }

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

void Slider::Awake() {
    Selectable::Awake();
    value_ = ClampValue(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    int axis = Axis();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = Vec2{0};
        fill->anchorMax = Vec2{1};
        // The fill stays pinned to its start edge: at n = 0.25 a reversed fill spans 0.75..1, a
        // forward one 0..0.25.
        if (Reversed()) fill->anchorMin[axis] = 1 - n;
        else fill->anchorMax[axis] = n;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = Vec2{0};
        handle->anchorMax = Vec2{1};
        handle->anchorMin[axis] = handle->anchorMax[axis] = Reversed() ? 1 - n : n;
    }
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (event.button != MouseButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    event.useDragThreshold = false;
    offset_ = Vec2{0};
    RectTransform* handle = handleRect.Get();
    RectLayout layout;
    Vec2 local;
    if (handle && handle->GetLayout(layout) && layout.Contains(event.position) &&
        layout.ToLocal(event.position, local)) {
        // A press on the handle keeps the value and only remembers the grabbed point, relative to
        // the handle's pivot.
        offset_ = local;
        return;
    }
    UpdateDrag(event);
}

void Slider::OnDrag(PointerEventData& event) {
    if (event.button != MouseButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(event);
}

void Slider::UpdateDrag(const PointerEventData& event) {
    // The track is the handle's parent rectangle, else the fill's.
    const RectTransform* handle = handleRect.Get();
    const RectTransform* fill = fillRect.Get();
    const SceneObject* track = handle && handle->Object().Parent() ? handle->Object().Parent()
                               : fill && fill->Object().Parent()   ? fill->Object().Parent()
                                                                   : nullptr;
    RectLayout layout;
    Vec2 local;
    if (!track || !ComputeLayout(*track, layout) || !layout.ToLocal(event.position, local)) return;
    int axis = Axis();
    if (layout.size[axis] <= 0) return;
    // With min -100, size 200, pointer at 60 and offset 10, t = (60 + 100 - 10) / 200 = 0.75, or
    // 0.25 once reversed.
    float t = Clamp01((local[axis] - layout.min[axis] - offset_[axis]) / layout.size[axis]);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

}  // namespace kv
