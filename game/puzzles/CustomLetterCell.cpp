/*
 * Passes pointer events on one letter to the shared controller as the start, continuation and end
 * of a drag.
 */
#include "game/puzzles/CustomLetterCell.h"

#include "engine/ui/Text.h"
#include "game/puzzles/CustomWordSearchController.h"

namespace kv::game {

void CustomLetterCell::Describe(Fields<CustomLetterCell>& f) {
    f.Field("letter", &CustomLetterCell::letter);
    f.Field("gridPosition", &CustomLetterCell::gridPosition);
    f.Field("textDisplay", &CustomLetterCell::textDisplay);
    f.Field("controller", &CustomLetterCell::controller);
}

void CustomLetterCell::Awake() {
    // A text assigned beforehand is kept.
    if (!textDisplay) textDisplay = GetComponent<Text>();
}

void CustomLetterCell::OnPointerDown(PointerEventData&) {
    if (CustomWordSearchController* c = controller.Get()) c->StartDrag(this);
}

void CustomLetterCell::OnPointerEnter(PointerEventData&) {
    // Sent even when no drag was started from here, so the controller has to tell a drag from
    // plain hovering.
    if (CustomWordSearchController* c = controller.Get()) c->ContinueDrag(this);
}

void CustomLetterCell::OnPointerUp(PointerEventData&) {
    if (CustomWordSearchController* c = controller.Get()) c->EndDrag();
}

}  // namespace kv::game
