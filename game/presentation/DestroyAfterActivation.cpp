/*
 * The first OnEnable schedules the destruction, and hasScheduledDestroy is never cleared, so
 * switching the object off and on again neither schedules a second call nor restarts the delay.
 */
#include "game/presentation/DestroyAfterActivation.h"

namespace kv::game {

void DestroyAfterActivation::Describe(Fields<DestroyAfterActivation>& f) {
    f.Field("delay", &DestroyAfterActivation::delay);
    f.State("hasScheduledDestroy", &DestroyAfterActivation::hasScheduledDestroy);
    f.Operation("DestroyObject", &DestroyAfterActivation::DestroyObject);
}

void DestroyAfterActivation::OnEnable() {
    if (hasScheduledDestroy) return;
    hasScheduledDestroy = true;
    Invoke([this] { DestroyObject(); }, delay);
}

void DestroyAfterActivation::DestroyObject() { SceneObject::Destroy(&Object()); }

}  // namespace kv::game
