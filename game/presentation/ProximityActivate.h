// A world panel that fades in (one second) while the viewer is near and looks at it, and out when
// either stops; optionally turns toward the viewer while shown, and carries a second info panel
// toggled with Space.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class CanvasGroup;
}

namespace kv::game {

class ProximityActivate : public Component {
public:
    static constexpr float kLookDot = 0.95f;  // forward · direction above this counts as looking

    // ----- Activation
    ObjectRef distanceActivator;  // the point whose distance is measured
    ObjectRef lookAtActivator;    // optional point the viewer must look at
    float distance = 0;           // activation radius, world units
    ObjectRef activator;          // the viewer; the main camera when empty
    bool activeState = false;     // the panel is shown
    // ----- Panels
    Ref<CanvasGroup> target;       // the panel that fades in and out
    bool lookAtCamera = true;      // turn toward the viewer while shown
    bool enableInfoPanel = false;  // the info panel is toggled on
    ObjectRef infoIcon;            // shown only when there is an info panel
    Ref<CanvasGroup> infoPanel;    // optional second panel toggled by Space

    static void Describe(Fields<ProximityActivate>& f);

    void Start() override;
    void Update() override;
    bool IsTargetNear() const;

private:
    float alpha = -1;                // fade direction: +1 in, -1 out
    Quat originRotation{kIdentity};  // world rotation at Start
    Quat targetRotation{kIdentity};  // the rotation being approached
};

}  // namespace kv::game
