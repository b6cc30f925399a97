#include "engine/physics/CharacterController.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace kv {
namespace {

// Reach of the ground probe beyond the skin: a body resting on a floor is within it.
constexpr float kGroundProbe = 0.02f;
// A surface whose normal points up at least this much counts as "below" for the grounded flag.
constexpr float kGroundNormalY = 0.1f;
constexpr int kResolveIterations = 6;

}  // namespace

void CharacterController::Describe(Fields<CharacterController>& f) {
    f.Field("center", &CharacterController::center);
    f.Field("height", &CharacterController::height).NonNegative();
    f.Field("radius", &CharacterController::radius).NonNegative();
    f.Field("slopeLimit", &CharacterController::slopeLimit);
    f.Field("stepOffset", &CharacterController::stepOffset);
    f.Field("skinWidth", &CharacterController::skinWidth);
    f.Field("minMoveDistance", &CharacterController::minMoveDistance);
}

void CharacterController::CapsuleAt(const Vec3& position, Vec3& lower, Vec3& upper, float& r) const {
    physics::Pose pose = PoseOf(GetTransform());
    pose.position = position;
    physics::Shape s = BuildShape(pose);
    lower = s.a;
    upper = s.b;
    r = s.radius;
}

physics::Shape CharacterController::BuildShape(const physics::Pose& pose) const {
    // Always upright, whatever the body's rotation: a body that turns must not tip its capsule.
    Vec3 scale = glm::abs(pose.scale);
    float r = radius * std::max(scale.x, scale.z);
    float h = height * scale.y;
    return CapsuleCollider::MakeCapsule(pose.position + pose.rotation * (pose.scale * center), kUp, r, h);
}

void CharacterController::Resolve(Vec3& pos, Vec3* motion, bool settling) {
    auto& world = physics::PhysicsWorld::Get();
    float cosLimit = std::cos(Clamp(slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
    for (int iter = 0; iter < kResolveIterations; ++iter) {
        Vec3 lo, up;
        float r;
        CapsuleAt(pos, lo, up, r);
        float reach = r + skinWidth;
        physics::Aabb box{glm::min(lo, up) - Vec3(reach), glm::max(lo, up) + Vec3(reach)};
        float depth = 0;
        Vec3 n{0};
        world.ForEachNear(box, [&](Collider& c) {
            if (&c == this || c.isTrigger || !c.IsRegistered()) return;
            Vec3 cn;
            float cd;
            if (physics::Penetration(lo, up, reach, c.WorldShape(), cn, cd) && cd > depth) {
                depth = cd;
                n = cn;
            }
        });
        if (depth <= 0) return;
        Vec3 push;
        bool ground = n.y > 1e-4f && (n.y >= cosLimit - 1e-4f || settling);
        if (ground) {
            // Walkable ground: straight up, so that standing and settling never drift sideways.
            // A straight-down move also rests on edges and steep spots instead of sliding off.
            push = Vec3(0, depth / n.y, 0);
            flags_ = flags_ | CollisionFlags::Below;
            if (motion) motion->y = std::max(motion->y, 0.0f);
        } else if (n.y <= -0.5f) {
            push = n * depth;
            flags_ = flags_ | CollisionFlags::Above;
            if (motion) motion->y = std::min(motion->y, 0.0f);
        } else {
            // Walls and slopes too steep to walk: push sideways only, so they cannot be climbed.
            Vec3 h(n.x, 0, n.z);
            float hl = Length(h);
            if (hl < 1e-6f) {
                push = n * depth;
            } else {
                h /= hl;
                push = h * (depth / hl);
            }
            flags_ = flags_ | CollisionFlags::Sides;
            if (motion && hl >= 1e-6f) *motion -= h * std::min(0.0f, glm::dot(*motion, h));
        }
        pos += push;
    }
}

void CharacterController::Slide(Vec3& pos, Vec3 motion) {
    float len = Length(motion);
    if (len <= 0) return;
    Vec3 lo, up;
    float r;
    CapsuleAt(pos, lo, up, r);
    // Sub-steps shorter than half the radius: the capsule's core never crosses a thin wall.
    int steps = static_cast<int>(std::ceil(len / std::max(0.5f * r, 0.01f)));
    steps = std::clamp(steps, 1, 512);
    Vec3 delta = motion / float(steps);
    bool settling = motion.y < 0 && std::abs(motion.x) < 1e-6f && std::abs(motion.z) < 1e-6f;
    for (int i = 0; i < steps; ++i) {
        pos += delta;
        Resolve(pos, &delta, settling);
        if (Length(delta) < 1e-7f) break;
    }
}

bool CharacterController::WalkableBelow(const Vec3& pos, float reachBelowFeet) const {
    Vec3 lo, up;
    float r;
    CapsuleAt(pos, lo, up, r);
    RaycastHit hit;
    // The ray starts inside the body's own capsule, which rays ignore.
    if (!Physics::Raycast(lo, Vec3(0, -1, 0), hit, r + skinWidth + reachBelowFeet + kGroundProbe,
                          Layers::kAllButIgnoreRaycast, QueryTriggerInteraction::Ignore))
        return false;
    return hit.normal.y >= std::cos(Clamp(slopeLimit, 0.0f, 90.0f) * kDeg2Rad) - 1e-4f;
}

bool CharacterController::ProbeGround(const Vec3& pos) const {
    Vec3 lo, up;
    float r;
    CapsuleAt(pos, lo, up, r);
    float reach = r + skinWidth + kGroundProbe;
    physics::Aabb box{glm::min(lo, up) - Vec3(reach), glm::max(lo, up) + Vec3(reach)};
    bool grounded = false;
    physics::PhysicsWorld::Get().ForEachNear(box, [&](Collider& c) {
        if (grounded || &c == this || c.isTrigger || !c.IsRegistered()) return;
        Vec3 n;
        float d;
        if (physics::Penetration(lo, up, reach, c.WorldShape(), n, d) && n.y > kGroundNormalY) grounded = true;
    });
    return grounded;
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
    if (!IsActiveAndEnabled()) return CollisionFlags::None;
    Transform& t = GetTransform();
    Vec3 start = t.Position();
    float dt = Runtime::HasCurrent() ? Time::DeltaTime() : 0.0f;
    flags_ = CollisionFlags::None;
    if (Length(motion) < minMoveDistance) {
        velocity_ = Vec3(0);
        if (ProbeGround(start)) flags_ = CollisionFlags::Below;
        SyncTransform();
        return flags_;
    }
    Vec3 pos = start;
    Vec3 across(motion.x, 0, motion.z);
    if (stepOffset > 0 && Length(across) > 1e-6f) {
        // Up by the step height, across, then down again: ledges lower than stepOffset are climbed.
        Vec3 before = pos;
        Slide(pos, Vec3(0, stepOffset, 0));
        float lift = pos.y - before.y;
        flags_ = CollisionFlags::None;
        Slide(pos, motion);
        Slide(pos, Vec3(0, -lift, 0));
        // Coming down settles, resting on any upward contact (a ledge's edge must hold the body).
        // Against a slope too steep to walk that would keep part of the lift at every step and
        // climb it: a step that rose counts only onto walkable ground below the body's axis.
        if (pos.y > start.y + 1e-4f && !WalkableBelow(pos, lift)) {
            pos = start;
            flags_ = CollisionFlags::None;
            Slide(pos, motion);
        }
    } else {
        Slide(pos, motion);
    }
    t.SetPosition(pos);
    velocity_ = dt > 0 ? (pos - start) / dt : Vec3(0);
    if (ProbeGround(pos)) flags_ = flags_ | CollisionFlags::Below;
    SyncTransform();
    return flags_;
}

}  // namespace kv
