/*
 * Steps the global time scale from the mouse wheel, writes the new value to an optional label and
 * undoes the change on destruction.
 */
#include "game/flow/AdjustTimeScale.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/text/ITextLabel.h"

#include <sstream>

namespace kv::game {

namespace {
constexpr float kStep = 0.1f;
}

void AdjustTimeScale::Describe(Fields<AdjustTimeScale>& f) {
    f.Field("label", &AdjustTimeScale::label);
}

void AdjustTimeScale::Update() {
    float wheel = Input::MouseScrollDelta().y;
    if (wheel == 0) return;
    float scale = Time::TimeScale();
    // The limits test the value before the step: 0.2 can still drop to 0.1, and 0.95 rises to
    // 1.05.
    if (wheel > 0 && scale < 1)
        scale += kStep;
    else if (wheel < 0 && scale >= 0.2f)
        scale -= kStep;
    else
        return;
    Time::SetTimeScale(scale);
    if (ITextLabel* text = label.Get()) {
        std::ostringstream value;
        value << scale;  // 6 significant digits: 0.1 steps read "0.7", not "0.699999988"
        text->SetText("Time Scale : " + value.str());
    }
}

void AdjustTimeScale::OnDestroy() {
    // The scale is global and would otherwise outlast this component.
    Time::SetTimeScale(1);
}

}  // namespace kv::game
