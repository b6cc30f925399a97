// The padlock close-up's back button: asks the padlock to leave the close-up (which it refuses
// while a wheel is still turning).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class PadlockPuzzle;

class BackToMapButton : public Component {
  public:
    Ref<PadlockPuzzle> padlockPuzzle;

    static void Describe(Fields<BackToMapButton>& f);

    void OnBackButtonPressed();
};

}  // namespace kv::game
