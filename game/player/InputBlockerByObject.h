// A diagnostic: logs input that arrives while `blockerObject` is active. It consumes nothing; the
// input still reaches every other component.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class InputBlockerByObject : public Component {
public:
    ObjectRef blockerObject;
    bool blockMouseClick = true;
    bool blockKeyInput = true;

    static void Describe(Fields<InputBlockerByObject>& f);
    void Update() override;
};

}  // namespace kv::game
