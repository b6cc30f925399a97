// On a panel's way back ("Back To Room", "Back", NO): the gamepad's B clicks this button while it
// is shown and can be clicked. One B press clicks one button: the panel that a click shows in
// the same frame (the pause menu's main panel after "Back") does not take the same press again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <cstdint>

namespace kv::game {

class PadBackButton : public Component {
public:
    static void Describe(Fields<PadBackButton>& f);

    void Update() override;

    // No B press taken yet (a new runtime counts its frames from the start again).
    static void ForgetTakenPress() { handledFrame = 0; }

private:
    static uint64_t handledFrame;  // the frame whose B press a button has taken (process-wide)
};

}  // namespace kv::game
