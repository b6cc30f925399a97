/*
 * Switches a target object on once, remembering that in a flag.
 */
#include "game/presentation/OneTimeActivator.h"

namespace kv::game {

void OneTimeActivator::Describe(Fields<OneTimeActivator>& f) {
    f.Field("targetToActivate", &OneTimeActivator::targetToActivate);
    f.State("hasActivated", &OneTimeActivator::hasActivated);
}

void OneTimeActivator::OnEnable() {
    SceneObject* target = targetToActivate.Get();
    // A missing target leaves the flag clear, so a later activation can still do the job.
    if (hasActivated || !target) return;
    target->SetActive(true);
    hasActivated = true;
}

}  // namespace kv::game
