/*
 * Opens the keypad panel on use, first hiding the look-at prompt if this object has one; the
 * cursor and control lock change even when no panel is set, and closing is left to others.
 */
#include "game/puzzles/InteractableKeypad.h"

#include "engine/core/Runtime.h"
#include "game/player/LookAtText.h"
#include "game/player/PlayerControlBlocker.h"

namespace kv::game {

void InteractableKeypad::Describe(Fields<InteractableKeypad>& f) {
    f.Field("keypadPanel", &InteractableKeypad::keypadPanel);
    f.Operation("Interact", &InteractableKeypad::Interact);
}

void InteractableKeypad::Interact() {
    if (LookAtText* prompt = GetComponent<LookAtText>()) prompt->HidePrompt();
    if (SceneObject* panel = keypadPanel.Get()) panel->SetActive(true);
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
    PlayerControlBlocker::IsBlocked = true;
}

}  // namespace kv::game
