/*
 * Casts a ray from the main camera every frame and turns changes in its result into prompt calls
 * on the LookAtText of the same object. Awake makes sure there is a collider to hit, Start finds
 * the text or disables the component, and Update compares the new result with wasLooking so that
 * it acts only when the look arrives or leaves.
 */
#include "game/player/LookAtActivator.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/LookAtText.h"

namespace kv::game {

void LookAtActivator::Describe(Fields<LookAtActivator>& f) {
    f.Field("lookAt", &LookAtActivator::lookAt);
    f.State("wasLooking", &LookAtActivator::wasLooking);
    f.Operation("Interact", &LookAtActivator::Interact);
}

void LookAtActivator::Awake() {
    // The component requires a collider; a scene that forgot one gets a unit box.
    if (!GetComponent<Collider>()) Object().AddComponent<BoxCollider>();
}

void LookAtActivator::Start() {
    lookAt = GetComponent<LookAtText>();
    if (!lookAt) {
        Log::Warning("[LookAtActivator] LookAtText가 없습니다: " + Name());
        SetEnabled(false);
    }
}

void LookAtActivator::Update() {
    LookAtText* text = lookAt.Get();
    if (!text) return;
    bool looking = IsLookingAtMe();
    if (looking && !wasLooking) {
        // The flag has to be cleared first, because ShowPrompt returns early while it is set.
        text->isDisabled = false;
        text->ShowPrompt();
    } else if (!looking && wasLooking) {
        // Leaving the flag set also refuses ShowPrompt calls from elsewhere until the look
        // returns.
        text->isDisabled = true;
        text->HidePrompt();
    }
    wasLooking = looking;
}

bool LookAtActivator::IsLookingAtMe() const {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    Transform& view = camera->GetTransform();
    RaycastHit hit;
    if (!Physics::Raycast(view.Position(), Normalized(view.Forward()), hit, kLookDistance,
                          Layers::kAllButIgnoreRaycast))
        return false;
    // The ray may hit a collider on a child object, so the search climbs from the hit object
    // through its parents until it meets this very component. Another thing's collider in front
    // takes the hit, and the answer is then false.
    for (SceneObject* o = &hit.collider->Object(); o; o = o->Parent())
        for (LookAtActivator* a : o->GetComponents<LookAtActivator>())
            if (a == this) return true;
    return false;
}

}  // namespace kv::game
