/*
 * Registers the box's size and turns its local center and size into a world-space oriented box.
 */
#include "engine/physics/BoxCollider.h"

namespace kv {

void BoxCollider::Describe(Fields<BoxCollider>& f) {
    f.Inherit<Collider>();
    f.Field("size", &BoxCollider::size).NonNegative();
}

physics::Shape BoxCollider::BuildShape(const physics::Pose& pose) const {
    physics::Shape s;
    s.kind = physics::ShapeKind::Box;
    s.center = pose.position + pose.rotation * (pose.scale * center);
    s.axis[0] = pose.rotation * kRight;
    s.axis[1] = pose.rotation * kUp;
    s.axis[2] = pose.rotation * kForward;
    // The absolute value keeps the half extents non-negative under a mirroring scale.
    s.half = glm::abs(size * pose.scale) * 0.5f;
    return s;
}

}  // namespace kv
