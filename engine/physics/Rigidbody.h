// A simple rigid body for short-lived effects (falling letters): gravity, linear and angular
// velocity, forces and impulses, and collisions with solid colliders that belong to no body.
// Contacts are inelastic with some friction; bodies do not collide with each other or with
// character controllers. The body moves its object's transform once a frame (PhysicsSystem), in
// sub-steps short enough that thin floors are not passed through.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"

namespace kv {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

class Rigidbody : public Component {
public:
    // ----- Settings
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;  // kinematic bodies are moved by their transform only
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    // ----- State
    Vec3 velocity{0};         // m/s, world
    Vec3 angularVelocity{0};  // rad/s, world axis times speed

    static void Describe(Fields<Rigidbody>& f);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Torque about the centre; Impulse changes angularVelocity at once by the inverse inertia.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // One frame of motion; called by the physics world.
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 InverseInertiaLocal() const;
    Vec3 ApplyInverseInertia(const Vec3& worldVector) const;
    void ResolveContacts();

    Vec3 force_{0};
    Vec3 torque_{0};
    Vec3 spin_{0};  // angular acceleration requested this frame
};

}  // namespace kv
