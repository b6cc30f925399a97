/*
 * Opens a keypad panel from the world: hides the prompt if its own object has one, shows the panel
 * if one is set, and enters the close-up in either case.
 */
#include "game/puzzles/InteractableKeypad.h"

#include "engine/core/Runtime.h"
#include "game/player/CloseUp.h"
#include "game/player/LookAtText.h"

namespace kv::game {

void InteractableKeypad::Describe(Fields<InteractableKeypad>& f) {
    f.Field("keypadPanel", &InteractableKeypad::keypadPanel);
    f.Operation("Interact", &InteractableKeypad::Interact);
}

void InteractableKeypad::Interact() {
    if (LookAtText* prompt = GetComponent<LookAtText>()) prompt->HidePrompt();
    if (SceneObject* panel = keypadPanel.Get()) panel->SetActive(true);
    EnterCloseUp();
}

}  // namespace kv::game
