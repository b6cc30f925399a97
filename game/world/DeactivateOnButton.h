// Removes a world key card when its card screen's pick-up button is clicked (wired in the scene).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class DeactivateOnButton : public Component {
public:
    ObjectRef targetToDisable;

    static void Describe(Fields<DeactivateOnButton>& f) {
        f.Field("targetToDisable", &DeactivateOnButton::targetToDisable);
        f.Operation("TryDeactivate", &DeactivateOnButton::TryDeactivate);
    }

    // Deactivates the target if it is set and itself active.
    void TryDeactivate() {
        if (SceneObject* target = targetToDisable.Get(); target && target->ActiveSelf()) target->SetActive(false);
    }
};

}  // namespace kv::game
