/*
 * Turns the main camera's aim into a crosshair look, one shown prompt and a use call. Update
 * leaves by one of three ways: player blocked, nothing usable hit, or something usable hit. The
 * first two undo the look and prompt through SetCrosshair and HideCurrentPrompt, which run every
 * such frame and so do nothing when there is nothing to undo. DrawDebugGeometry casts its own ray
 * with the same reach and layers and changes no state.
 */
#include "game/player/InteractRaycaster.h"

#include "engine/core/DebugDraw.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/CrosshairController.h"
#include "game/player/IInteractable.h"
#include "game/player/LookAtText.h"
#include "game/player/PlayerControlBlocker.h"

namespace kv::game {

void InteractRaycaster::Describe(Fields<InteractRaycaster>& f) {
    f.Field("interactDistance", &InteractRaycaster::interactDistance);
    f.Field("interactLayer", &InteractRaycaster::interactLayer);
    f.Field("crosshairController", &InteractRaycaster::crosshairController);
    f.State("currentInteractable", &InteractRaycaster::currentInteractable);
    f.State("currentLookAtText", &InteractRaycaster::currentLookAtText);
}

IInteractable* InteractRaycaster::CurrentInteractable() const {
    // Component and IInteractable are unrelated bases, so only a dynamic_cast can cross between
    // them; an empty reference gives null.
    return dynamic_cast<IInteractable*>(currentInteractable.Get());
}

void InteractRaycaster::SetCrosshair(bool interact) {
    CrosshairController* crosshair = crosshairController.Get();
    if (crosshair && crosshair->IsInteractState() != interact) crosshair->SetInteractState(interact);
}

void InteractRaycaster::HideCurrentPrompt() {
    if (LookAtText* prompt = currentLookAtText.Get()) prompt->HidePrompt();
    currentLookAtText = nullptr;
}

void InteractRaycaster::DrawDebugGeometry() const {
    Camera* camera = Camera::Main();
    if (!camera) return;
    Transform& view = camera->GetTransform();
    Vec3 from = view.Position(), direction = Normalized(view.Forward());
    // Starts at full reach and moves to the hit point if there is one. A miss at the default
    // distance is labelled "nothing at 3.00 m".
    Vec3 to = from + direction * interactDistance;
    RaycastHit hit;
    std::string aimed = "nothing";
    bool usable = false;
    if (Physics::Raycast(from, direction, hit, interactDistance, static_cast<unsigned>(interactLayer))) {
        to = hit.point;
        aimed = hit.collider->Object().Path();
        for (auto& c : hit.collider->Object().Components()) usable = usable || dynamic_cast<IInteractable*>(c.get());
    }
    char reach[48];
    std::snprintf(reach, sizeof reach, "%.2f m", double(glm::length(to - from)));
    DebugDraw::Add(DebugShape{"ray", Object().Path(), std::string(usable ? "usable " : "") + aimed + " at " + reach,
                              usable ? Color{0.2f, 1, 0.3f, 1} : Color{1, 0.2f, 0.2f, 1}}
                       .Line(from, to)
                       .Cross(to, 0.1f));
}

void InteractRaycaster::Update() {
    if (PlayerControlBlocker::IsBlocked) {
        SetCrosshair(false);
        HideCurrentPrompt();
        // Returns before currentInteractable is touched, so CurrentInteractable() can still give
        // the last thing found while the player is blocked.
        return;
    }

    Component* found = nullptr;
    LookAtText* prompt = nullptr;
    RaycastHit hit;
    Camera* camera = Camera::Main();
    if (camera) {
        Transform& view = camera->GetTransform();
        if (Physics::Raycast(view.Position(), Normalized(view.Forward()), hit, interactDistance,
                             static_cast<unsigned>(interactLayer))) {
            SceneObject& target = hit.collider->Object();
            // The first component offering IInteractable wins. On an object with two, the later
            // one is never called from here, even if the earlier one's Interact does nothing, as
            // with LookAtActivator.
            for (auto& c : target.Components())
                if (dynamic_cast<IInteractable*>(c.get())) {
                    found = c.get();
                    break;
                }
            prompt = target.GetComponent<LookAtText>();
        }
    }

    if (!found) {
        SetCrosshair(false);
        HideCurrentPrompt();
        currentInteractable = nullptr;
        return;
    }

    SetCrosshair(true);
    // A thing without a prompt leaves the one shown so far on screen.
    if (prompt && prompt != currentLookAtText.Get()) {
        HideCurrentPrompt();
        // Remembered even if ShowPrompt refuses, so a prompt that is disabled now is not tried
        // again until this reference has been cleared or replaced.
        currentLookAtText = prompt;
        prompt->ShowPrompt();
    }
    currentInteractable = found;
    // Use comes last so that a pickup hiding its own prompt has the final word this frame. The
    // next frame does not show it again, because currentLookAtText still names it.
    if (Input::GetMouseButtonDown(0) || Input::GetKeyDown(KeyCode::E))
        if (auto* usable = dynamic_cast<IInteractable*>(found)) usable->Interact();
}

}  // namespace kv::game
