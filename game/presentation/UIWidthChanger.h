// Sweeps a rectangle's width from `startWidth` to `targetWidth`, once, from Start: the start width
// at once, then after `delay` seconds a linear change over `duration` (scaled time). The height is
// kept. No target: nothing happens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class RectTransform;
}

namespace kv::game {

class UIWidthChanger : public Component {
public:
    Ref<RectTransform> targetRect;  // what changes width
    float startWidth = 100;         // reference units, set at Start
    float targetWidth = 300;        // reference units, reached at the end
    float duration = 1;             // seconds
    float delay = 0;                // seconds before the change

    static void Describe(Fields<UIWidthChanger>& f);

    void Start() override;

private:
    Routine Sweep();
};

}  // namespace kv::game
