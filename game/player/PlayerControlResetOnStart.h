// Clears the control lock when its scene starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class PlayerControlResetOnStart : public Component {
public:
    static void Describe(Fields<PlayerControlResetOnStart>&) {}
    void Start() override;
};

}  // namespace kv::game
