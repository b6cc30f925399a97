/*
 * Runs the frame's physics; poses sync first so bodies and triggers start from current shapes.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace kv {

void PhysicsSystem::BeforeUpdate() {
    auto& world = physics::PhysicsWorld::Get();
    world.SyncTransforms();
    world.StepBodies(Time::DeltaTime());
    world.StepTriggers();
}

}  // namespace kv
