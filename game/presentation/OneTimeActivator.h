// Activates an object the first time its own object becomes active; later activations do nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class OneTimeActivator : public Component {
public:
    ObjectRef targetToActivate;

    static void Describe(Fields<OneTimeActivator>& f);

    void OnEnable() override;

private:
    bool hasActivated = false;
};

}  // namespace kv::game
