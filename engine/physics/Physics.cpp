/*
 * Turns the game's static physics calls into queries on the one PhysicsWorld. The trigger choice
 * is settled to a plain yes or no first; rays are also checked and normalised, and capsules packed
 * into a Shape. Queries see the poses last read, so objects moved since then need SyncTransforms
 * first.
 */
#include "engine/physics/Physics.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace kv {

bool Physics::queriesHitTriggers = false;
const Vec3 Physics::kStartGravity{0, -9.81f, 0};
// Must stay below kStartGravity: statics in one source file are initialised in the order of their
// definitions.
Vec3 Physics::gravity = kStartGravity;

namespace {
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                      QueryTriggerInteraction triggers) {
    float len = Length(direction);
    // Written as negations so that NaN is refused too. A maxDistance of 0 is allowed.
    if (!(len > 1e-12f) || !(maxDistance >= 0)) return false;
    RaycastHit found;
    // Dividing by the length keeps distances in world units: direction (0, 0, 5) is cast as (0, 0,
    // 1), and a surface 3 units away reports 3.
    if (!physics::PhysicsWorld::Get().Raycast(origin, direction / len, maxDistance, layerMask, HitTriggers(triggers),
                                              found))
        return false;
    hit = found;
    return true;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, unsigned layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vec3& start, const Vec3& end, float radius, unsigned layerMask,
                                               QueryTriggerInteraction triggers) {
    physics::Shape s;
    s.kind = physics::ShapeKind::Capsule;
    s.a = start;
    s.b = end;
    s.center = (start + end) * 0.5f;
    // A negative radius becomes 0, which leaves the bare segment.
    s.radius = std::max(radius, 0.0f);
    std::vector<Collider*> out;
    physics::PhysicsWorld::Get().Overlap(s, layerMask, HitTriggers(triggers), out);
    return out;
}

// The default mask here is kDefaultRaycastLayers but kAllLayers in OverlapCapsule, so without a
// mask the two can disagree about the same capsule.
bool Physics::CheckCapsule(const Vec3& start, const Vec3& end, float radius, unsigned layerMask,
                           QueryTriggerInteraction triggers) {
    return !OverlapCapsule(start, end, radius, layerMask, triggers).empty();
}

void Physics::SyncTransforms() { physics::PhysicsWorld::Get().SyncTransforms(); }

void RegisterPhysicsComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<CharacterController>("CharacterController");
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
}

}  // namespace kv
