/*
 * Registers the capsule's fields and reduces it to a world-space core segment with a radius, the
 * ends found by MakeCapsule from a scaled center, axis, radius and height.
 */
#include "engine/physics/CapsuleCollider.h"

namespace kv {

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
    f.Inherit<Collider>();
    f.Field("radius", &CapsuleCollider::radius).NonNegative();
    f.Field("height", &CapsuleCollider::height).NonNegative();
    f.Field("direction", &CapsuleCollider::direction);
}

physics::Shape CapsuleCollider::MakeCapsule(const Vec3& worldCenter, const Vec3& worldAxis, float r, float h) {
    physics::Shape s;
    s.kind = physics::ShapeKind::Capsule;
    s.center = worldCenter;
    s.radius = r;
    // Height 2 with radius 0.5 gives 0.5; a height below two radii gives 0, leaving a sphere.
    float halfCore = std::max(h * 0.5f - r, 0.0f);
    s.a = worldCenter - worldAxis * halfCore;
    s.b = worldCenter + worldAxis * halfCore;
    return s;
}

physics::Shape CapsuleCollider::BuildShape(const physics::Pose& pose) const {
    int d = direction < 0 || direction > 2 ? 1 : direction;
    Vec3 scale = glm::abs(pose.scale);
    Vec3 localAxis{0};
    localAxis[d] = 1;
    // The larger of the two cross-axis scales keeps the section round.
    float r = radius * std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
    float h = height * scale[d];
    return MakeCapsule(pose.position + pose.rotation * (pose.scale * center), pose.rotation * localAxis, r, h);
}

}  // namespace kv
