/*
 * Turns a gamepad press into a button click, with one static frame number shared by all instances.
 */
#include "game/presentation/PadBackButton.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace kv::game {

uint64_t PadBackButton::handledFrame = 0;

void PadBackButton::Describe(Fields<PadBackButton>&) {}

void PadBackButton::Update() {
    if (!Input::GetPadButtonDown(PadButton::B)) return;
    uint64_t frame = Runtime::Current().FrameCount();
    if (handledFrame == frame) return;
    Button* button = Object().GetComponent<Button>();
    if (!button || !button->IsInteractable()) return;
    // Recorded before Invoke, since the callback may show another panel whose button updates this
    // same frame.
    handledFrame = frame;
    button->onClick.Invoke();
}

}  // namespace kv::game
