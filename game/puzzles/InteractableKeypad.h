// The wall keypad in the world: using it opens the keypad panel (KeypadManagerLite), frees the
// cursor and sets the control lock. It never checks whether the door is already open.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv::game {

class InteractableKeypad : public Component, public IInteractable {
  public:
    ObjectRef keypadPanel;  // the panel to show

    static void Describe(Fields<InteractableKeypad>& f);

    void Interact() override;
};

}  // namespace kv::game
