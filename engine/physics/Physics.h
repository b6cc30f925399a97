// kv_physics: colliders, queries, the character controller, trigger volumes and simple rigid bodies.
//
// What the game gets:
//   - BoxCollider, SphereCollider, CapsuleCollider (static, or moved by their object's transform),
//     each solid or a trigger volume (isTrigger), on the object's layer.
//   - Physics::Raycast: the nearest hit (point, normal, distance, collider) against a layer mask up
//     to a maximum distance. The usual ray rule: a collider that contains the ray's origin is
//     ignored, so rays cast from inside the player's capsule never hit the player.
//   - Physics::CheckCapsule / OverlapCapsule: capsule overlap tests.
//   - CharacterController: an upright capsule moved by Move(vector) with collide-and-slide.
//   - Trigger volumes: OnTriggerEnter/OnTriggerExit on the components of both objects, with the
//     other collider, for every overlap between a trigger and a body (a character controller, or
//     a collider on an object with a Rigidbody).
//   - Rigidbody: gravity, velocity, angular impulse, collisions with solid colliders; for
//     short-lived effects.
//
// Wiring: RegisterPhysicsComponents() once; one PhysicsSystem added to the runtime
// (runtime.AddSystem). Queries work without the system; triggers and rigid bodies need it.
//
// Triggers are left out of queries by default (Physics::queriesHitTriggers is false); a query
// can ask for them with QueryTriggerInteraction::Collide.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

#include <limits>
#include <vector>

namespace kv {

class Collider;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};  // unit surface normal at the hit, pointing back towards the ray
    float distance = 0;
    Collider* collider = nullptr;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr unsigned kDefaultRaycastLayers = Layers::kAllButIgnoreRaycast;

    // What QueryTriggerInteraction::UseGlobal means.
    static bool queriesHitTriggers;
    // Acceleration of rigid bodies that use gravity, in m/s²; kStartGravity when a program starts.
    static Vec3 gravity;
    static const Vec3 kStartGravity;

    // Nearest hit along `direction` (need not be unit length; a zero direction hits nothing).
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        unsigned layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        unsigned layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders overlapping the capsule whose sphere centres are `start` and `end`.
    static std::vector<Collider*> OverlapCapsule(const Vec3& start, const Vec3& end, float radius,
                                                 unsigned layerMask = kAllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(const Vec3& start, const Vec3& end, float radius,
                             unsigned layerMask = kDefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Re-reads every collider's pose from its transform now (otherwise done once a frame).
    static void SyncTransforms();

    static constexpr unsigned kAllLayers = Layers::kAll;
};

// Registers BoxCollider, SphereCollider, CapsuleCollider, CharacterController and Rigidbody.
// Idempotent.
void RegisterPhysicsComponents();

}  // namespace kv
