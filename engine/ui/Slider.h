// Slider: a value between minValue and maxValue (whole numbers optionally), shown by a fill
// rectangle that grows from the start edge and a handle rectangle placed at the value; dragging
// the pointer over the slider's track sets the value. Every change of the value, from code or from
// the pointer, raises onValueChanged with the new value (scene-wired calls first, then run-time
// listeners); setting the value it already has raises nothing. The value is always clamped to the
// range and rounded when wholeNumbers is set, including the value authored in scene data.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace kv {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    FloatEvent onValueChanged;

    static void Describe(Fields<Slider>& f);

    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);

    float Value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    // Sets the value from the pointer's place along the track.
    void UpdateDrag(const PointerEventData& event);
    bool Reversed() const;
    int Axis() const;

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Vec2 offset_{0};  // where on the handle the press began, so the handle does not jump
};

}  // namespace kv
