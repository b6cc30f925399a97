#include "game/presentation/TriggerActivator.h"

#include "engine/physics/Collider.h"

namespace kv::game {

// Waits for a matching collider, then switches the target on and latches.
void TriggerActivator::Describe(Fields<TriggerActivator>& f) {
    f.Field("targetObject", &TriggerActivator::targetObject);
    f.Field("targetTag", &TriggerActivator::targetTag);
    f.State("hasActivated", &TriggerActivator::hasActivated);
}

void TriggerActivator::OnTriggerEnter(Collider& other) {
    // Objects with another tag leave before the flag is set, so they don't use up the single
    // activation.
    if (hasActivated || !other.Object().CompareTag(targetTag)) return;
    if (SceneObject* target = targetObject.Get()) target->SetActive(true);
    hasActivated = true;
}

}  // namespace kv::game
