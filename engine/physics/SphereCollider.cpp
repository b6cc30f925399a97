/*
 * Turns a sphere collider's settings and a pose into the world-space shape used by collision
 * tests.
 */
#include "engine/physics/SphereCollider.h"

namespace kv {

void SphereCollider::Describe(Fields<SphereCollider>& f) {
    f.Inherit<Collider>();
    f.Field("radius", &SphereCollider::radius).NonNegative();
}

physics::Shape SphereCollider::BuildShape(const physics::Pose& pose) const {
    physics::Shape s;
    s.kind = physics::ShapeKind::Sphere;
    Vec3 scale = glm::abs(pose.scale);
    s.center = pose.position + pose.rotation * (pose.scale * center);
    // Both core ends coincide, so code reading a, b and radius sees a zero-length core.
    s.a = s.b = s.center;
    s.radius = radius * std::max(scale.x, std::max(scale.y, scale.z));
    return s;
}

}  // namespace kv
