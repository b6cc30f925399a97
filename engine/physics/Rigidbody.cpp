/*
 * Integrates a rigid body's motion and pushes it out of solid, body-less colliders. Forces and
 * torques gather in per-frame accumulators or change the velocities at once, depending on the
 * mode. Step turns the accumulators into velocity, applies gravity and damping, then moves the
 * transform in sub-steps, each followed by contact resolution. The body is in the world's list
 * only while enabled.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace kv {
namespace {

constexpr float kMaxStepTravel = 0.05f;  // metres per sub-step
// The cap bounds the cost of a fast body: beyond 64 * 0.05 = 3.2 m of travel in one Step,
// sub-steps grow longer than kMaxStepTravel.
constexpr int kMaxSubSteps = 64;
constexpr float kFriction = 0.6f;      // share of tangential speed kept per contact
constexpr float kContactSpin = 0.85f;  // share of spin kept per contact

}  // namespace

void Rigidbody::Describe(Fields<Rigidbody>& f) {
    f.Field("mass", &Rigidbody::mass);
    f.Field("drag", &Rigidbody::drag);
    f.Field("angularDrag", &Rigidbody::angularDrag);
    f.Field("useGravity", &Rigidbody::useGravity);
    f.Field("isKinematic", &Rigidbody::isKinematic);
    f.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    f.Field("velocity", &Rigidbody::velocity);
    f.Field("angularVelocity", &Rigidbody::angularVelocity);
}

void Rigidbody::OnEnable() { physics::PhysicsWorld::Get().AddBody(*this); }

void Rigidbody::OnDisable() { physics::PhysicsWorld::Get().RemoveBody(*this); }

// Diagonal inverse inertia in the object's own axes, from the first shape found: box, then sphere,
// else plain 1/m. A unit cube of mass 1 has inertia 2/12 per axis, so this gives 6. The floors on
// mass and inertia keep the divisions finite.
Vec3 Rigidbody::InverseInertiaLocal() const {
    float m = std::max(mass, 1e-4f);
    Vec3 scale = glm::abs(GetTransform().LossyScale());
    if (auto* box = GetComponent<BoxCollider>()) {
        Vec3 s = glm::abs(box->size * scale);
        Vec3 inertia = m / 12.0f * Vec3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y);
        return 1.0f / glm::max(inertia, Vec3(1e-6f));
    }
    if (auto* sphere = GetComponent<SphereCollider>()) {
        float r = sphere->radius * std::max(scale.x, std::max(scale.y, scale.z));
        return Vec3(1.0f / std::max(0.4f * m * r * r, 1e-6f));
    }
    return Vec3(1.0f / m);
}

// The inertia is diagonal only in local axes, so the vector is rotated in, scaled per axis and
// rotated back.
Vec3 Rigidbody::ApplyInverseInertia(const Vec3& world) const {
    Quat rot = GetTransform().Rotation();
    Vec3 local = glm::inverse(rot) * world;
    return rot * (InverseInertiaLocal() * local);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        // Multiplied by mass here because Step divides the whole accumulator by it.
        case ForceMode::Acceleration: force_ += force * m; break;
        case ForceMode::Impulse: velocity += force / m; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: torque_ += torque; break;
        // Kept apart from torque_ because it must bypass the inverse inertia in Step.
        case ForceMode::Acceleration: spin_ += torque; break;
        case ForceMode::Impulse: angularVelocity += ApplyInverseInertia(torque); break;
        case ForceMode::VelocityChange: angularVelocity += torque; break;
    }
}

void Rigidbody::Step(float dt) {
    if (isKinematic || dt <= 0 || !IsActiveAndEnabled()) {
        // Pending input is dropped, so it cannot pile up and burst out when the body moves again.
        force_ = torque_ = spin_ = Vec3(0);
        return;
    }
    float m = std::max(mass, 1e-4f);
    velocity += force_ / m * dt;
    angularVelocity += (ApplyInverseInertia(torque_) + spin_) * dt;
    force_ = torque_ = spin_ = Vec3(0);
    if (useGravity) velocity += Physics::gravity * dt;
    // Dividing by 1 + drag * dt can shrink the velocity but never reverse it, however large the
    // drag or the step.
    velocity *= 1.0f / (1.0f + std::max(drag, 0.0f) * dt);
    angularVelocity *= 1.0f / (1.0f + std::max(angularDrag, 0.0f) * dt);

    // At 7 m/s and dt 0.02 the travel is 0.14 m, giving 3 sub-steps. A resting body still gets
    // one, so contacts are resolved.
    int steps = static_cast<int>(std::ceil(Length(velocity) * dt / kMaxStepTravel));
    steps = std::clamp(steps, 1, kMaxSubSteps);
    float h = dt / float(steps);
    Transform& t = GetTransform();
    for (int i = 0; i < steps; ++i) {
        t.SetPosition(t.Position() + velocity * h);
        float speed = Length(angularVelocity);
        if (speed > 1e-6f) t.SetRotation(AngleAxis(speed * h * kRad2Deg, angularVelocity / speed) * t.Rotation());
        ResolveContacts();
    }
    // The last push-out may have moved the transform after the colliders were read, and triggers
    // are not synced there at all.
    for (Collider* c : Object().GetComponentsInChildren<Collider>()) c->SyncTransform();
}

void Rigidbody::ResolveContacts() {
    auto& world = physics::PhysicsWorld::Get();
    std::vector<Collider*> own = Object().GetComponentsInChildren<Collider>();
    // Each pass fixes only the deepest contact, then measures again, since one push can create or
    // clear others; four passes bound the work.
    for (int iter = 0; iter < 4; ++iter) {
        float depth = 0;
        Vec3 normal{0};
        for (Collider* c : own) {
            if (c->isTrigger || !c->IsRegistered()) continue;
            c->SyncTransform();
            const physics::Shape& s = c->WorldShape();
            // Boxes collide by their corners, round shapes by their core and radius.
            Vec3 samples[8];
            int count = 0;
            if (s.IsBox()) {
                // The three bits of k pick the sign along each axis, so 0 to 7 covers all corners.
                for (int k = 0; k < 8; ++k)
                    samples[count++] = s.center + s.axis[0] * (k & 1 ? s.half.x : -s.half.x) +
                                       s.axis[1] * (k & 2 ? s.half.y : -s.half.y) +
                                       s.axis[2] * (k & 4 ? s.half.z : -s.half.z);
            }
            world.ForEachNear(s.Bounds(), [&](Collider& other) {
                if (other.isTrigger || !other.IsRegistered() || physics::PhysicsWorld::IsBody(other)) return;
                Vec3 n;
                float d;
                if (s.IsBox()) {
                    for (int k = 0; k < count; ++k)
                        if (physics::Penetration(samples[k], samples[k], 0, other.WorldShape(), n, d) && d > depth) {
                            depth = d;
                            normal = n;
                        }
                } else if (physics::Penetration(s.a, s.b, s.radius, other.WorldShape(), n, d) && d > depth) {
                    depth = d;
                    normal = n;
                }
            });
        }
        if (depth <= 0) return;
        Transform& t = GetTransform();
        t.SetPosition(t.Position() + normal * depth);
        float vn = glm::dot(velocity, normal);
        // Only motion into the surface is changed: with an upward normal, (3, -4, 0) becomes (1.8,
        // 0, 0), without bounce.
        if (vn < 0) {
            Vec3 tangential = velocity - normal * vn;
            velocity = tangential * kFriction;
            angularVelocity *= kContactSpin;
        }
    }
}

}  // namespace kv
