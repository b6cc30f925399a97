/*
 * Passes a pointer click on to onClick after checking the mouse button, the enabled state and
 * interactability.
 */
#include "engine/ui/Button.h"

namespace kv {

void Button::Describe(Fields<Button>& f) {
    f.Inherit<Selectable>();
    f.Field("onClick", &Button::onClick);
}

void Button::OnPointerClick(PointerEventData& event) {
    if (event.button != MouseButton::Left) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace kv
