// The interaction ray: every frame, a ray from the main camera along its forward, against
// `interactLayer`, up to `interactDistance`. The nearest hit whose own object offers IInteractable
// becomes current: the crosshair takes its interact look, the thing's LookAtText prompt shows
// (hiding the previous one first, in the same frame), and the left mouse button or E going down
// calls its Interact, once per press. Anything else restores the default look and hides the
// prompt this component showed. While the player is blocked, only the restoring happens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class CrosshairController;
class IInteractable;
class LookAtText;

class InteractRaycaster : public Component {
public:
    float interactDistance = 3;
    LayerMask interactLayer;  // the layers the ray can hit (scene data: names or bits)
    Ref<CrosshairController> crosshairController;

    static void Describe(Fields<InteractRaycaster>& f);

    void Update() override;
    // The ray as the next Update casts it: red up to its reach, or green up to the usable thing it
    // finds, with a cross where it ends.
    void DrawDebugGeometry() const override;

    IInteractable* CurrentInteractable() const;
    LookAtText* CurrentLookAtText() const { return currentLookAtText.Get(); }

private:
    void SetCrosshair(bool interact);
    void HideCurrentPrompt();

    Ref<Component> currentInteractable;  // the component offering IInteractable
    Ref<LookAtText> currentLookAtText;   // the prompt shown last and not hidden yet
};

}  // namespace kv::game
