/*
 * Start records the bodies and their poses in three lists that share one index, and OnEnable walks
 * them to restore each body.
 */
#include "game/presentation/ResetOnEnableGroup.h"

#include "engine/physics/Rigidbody.h"

namespace kv::game {

void ResetOnEnableGroup::Describe(Fields<ResetOnEnableGroup>& f) {
    f.State("initialPositions", &ResetOnEnableGroup::initialPositions);
    f.State("initialRotations", &ResetOnEnableGroup::initialRotations);
    f.State("rigidbodies", &ResetOnEnableGroup::rigidbodies);
}

void ResetOnEnableGroup::Start() {
    // Cleared together so the lists stay the same length and index i means the same body in each.
    rigidbodies.clear();
    initialPositions.clear();
    initialRotations.clear();
    for (Rigidbody* body : Object().GetComponentsInChildren<Rigidbody>()) {
        rigidbodies.emplace_back(body);
        initialPositions.push_back(body->GetTransform().Position());
        initialRotations.push_back(body->GetTransform().Rotation());
    }
}

void ResetOnEnableGroup::OnEnable() {
    // The first activation comes before Start: nothing recorded, nothing to put back.
    for (size_t i = 0; i < rigidbodies.size(); ++i) {
        Rigidbody* body = rigidbodies[i].Get();
        // A destroyed body is skipped, not removed, which keeps the indices aligned.
        if (!body) continue;
        body->velocity = Vec3{0};
        body->angularVelocity = Vec3{0};
        body->GetTransform().SetPosition(initialPositions[i]);
        body->GetTransform().SetRotation(initialRotations[i]);
        // Gravity and dynamic motion are switched on whatever the body's settings were at Start.
        body->useGravity = true;
        body->isKinematic = false;
    }
}

}  // namespace kv::game
