// Selectable: the shared behaviour of buttons and sliders: the interactable flag, the pointer
// inside / pressed / selected state, and the colour-tint look that follows it. The tint is applied
// to targetGraphic (by default the graphic on the same object) through Graphic::tint and fades in
// over fadeDuration seconds of unscaled time, so the look keeps working while the game is paused.
// A selectable is non-interactable when its flag is off or an enclosing CanvasGroup says so; it
// then shows disabledColor, does not select itself and does not act on clicks or drags.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEventData.h"

namespace kv {

class Graphic;

enum class SelectableTransition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component {
public:
    Ref<Graphic> targetGraphic;
    SelectableTransition transition = SelectableTransition::ColorTint;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.961f, 0.961f, 0.961f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds, unscaled

    static void Describe(Fields<Selectable>& f);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // The own flag and every enclosing CanvasGroup's.
    bool IsInteractable() const;
    SelectionState State() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }

    bool HandlesPointerEvents() const override { return true; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

    // Called by EventSystem when this object gains or loses the selection.
    void OnSelect();
    void OnDeselect();

private:
    Color StateColor(SelectionState state) const;
    // Starts the tint towards the current state's colour (at once when `instant`).
    void Refresh(bool instant);

    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    SelectionState shownState_ = SelectionState::Normal;
    Color fadeFrom_{1}, fadeTo_{1};
    float fadeElapsed_ = 0;
    bool fading_ = false;
};

}  // namespace kv
