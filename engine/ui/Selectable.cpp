/*
 * Turns pointer, selection and interactable changes into a state, and that state into a tint on
 * the target graphic. The event hooks set a flag and call Refresh, which records the state shown
 * and either applies its colour or starts a fade. Update then advances the fade and also catches
 * state changes that came without an event. The graphic's own color field is never written here.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace kv {

void Selectable::Describe(Fields<Selectable>& f) {
    f.Field("interactable", &Selectable::interactable_);
    f.Field("targetGraphic", &Selectable::targetGraphic);
    f.Field("transition", &Selectable::transition);
    f.Field("normalColor", &Selectable::normalColor);
    f.Field("highlightedColor", &Selectable::highlightedColor);
    f.Field("pressedColor", &Selectable::pressedColor);
    f.Field("selectedColor", &Selectable::selectedColor);
    f.Field("disabledColor", &Selectable::disabledColor);
    f.Field("colorMultiplier", &Selectable::colorMultiplier);
    f.Field("fadeDuration", &Selectable::fadeDuration);
}

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    // The flag is already off at this point, so a refresh caused by losing the selection resolves
    // to Disabled.
    if (!interactable && EventSystem::CurrentSelectedObject() == &Object()) EventSystem::SetSelectedObject(nullptr);
    Refresh(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::EffectOn(Object()).interactable; }

// The order of the tests is the priority. A held button still shows Pressed after the pointer
// leaves it, and a selected one under the pointer shows Selected, not Highlighted.
SelectionState Selectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::StateColor(SelectionState state) const {
    switch (state) {
        case SelectionState::Normal: return normalColor * colorMultiplier;
        case SelectionState::Highlighted: return highlightedColor * colorMultiplier;
        case SelectionState::Pressed: return pressedColor * colorMultiplier;
        case SelectionState::Selected: return selectedColor * colorMultiplier;
        case SelectionState::Disabled: return disabledColor * colorMultiplier;
    }
    return normalColor;
}

void Selectable::Refresh(bool instant) {
    // Recorded before the early return below; otherwise Update would see a difference and refresh
    // again each frame when there is no tint to apply.
    shownState_ = State();
    Graphic* graphic = targetGraphic.Get();
    if (transition != SelectableTransition::ColorTint || !graphic) return;
    Color target = StateColor(shownState_);
    // A duration of zero or less applies the colour at once, so no fade starts with a zero
    // divisor.
    if (instant || fadeDuration <= 0) {
        graphic->tint = target;
        fading_ = false;
        return;
    }
    // Starts from the tint now on screen, so an interrupted fade does not jump: a fade from 1 to
    // 0.784 broken off halfway turns back from 0.892.
    fadeFrom_ = graphic->tint;
    fadeTo_ = target;
    fadeElapsed_ = 0;
    fading_ = true;
}

void Selectable::Awake() {
    // A target set beforehand is kept.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Applied at once, so the element does not appear in its plain tint and then fade.
void Selectable::OnEnable() { Refresh(true); }

void Selectable::OnDisable() {
    // A hover or press from before would otherwise still show when the component is enabled again.
    // The white tint gives the graphic back its own colour.
    pointerInside_ = pointerDown_ = false;
    if (Graphic* graphic = targetGraphic.Get(); graphic && transition == SelectableTransition::ColorTint)
        graphic->tint = Color{1};
    fading_ = false;
}

void Selectable::Update() {
    // Enclosing groups can change without telling anyone; pick that up here.
    if (State() != shownState_) Refresh(false);
    if (!fading_) return;
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) {
        fading_ = false;
        return;
    }
    fadeElapsed_ += Time::UnscaledDeltaTime();
    float t = Clamp01(fadeElapsed_ / fadeDuration);
    // Interpolates between the two stored ends, not from the current tint, which keeps the fade
    // linear whatever the frame lengths.
    graphic->tint = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
    if (t >= 1) fading_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    Refresh(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    Refresh(false);
}

void Selectable::OnPointerDown(PointerEventData& event) {
    if (event.button != MouseButton::Left) return;
    if (IsInteractable()) EventSystem::SetSelectedObject(&Object());
    // Recorded even when not interactable: State() tests Disabled first, so the press shows only
    // if the element becomes interactable while held.
    pointerDown_ = true;
    Refresh(false);
}

void Selectable::OnPointerUp(PointerEventData& event) {
    if (event.button != MouseButton::Left) return;
    pointerDown_ = false;
    Refresh(false);
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    Refresh(false);
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    Refresh(false);
}

}  // namespace kv
