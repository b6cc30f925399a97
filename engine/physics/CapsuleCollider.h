// A capsule collider: a cylinder with hemispherical ends along one local axis.
#pragma once

#include "engine/physics/Collider.h"

namespace kv {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;   // end to end, caps included; never less than two radii
    int direction = 1;  // local axis of the capsule: 0 = x, 1 = y, 2 = z

    static void Describe(Fields<CapsuleCollider>& f);
    physics::Shape BuildShape(const physics::Pose& pose) const override;

    // The shared capsule construction (the character controller uses it with an upright axis).
    static physics::Shape MakeCapsule(const Vec3& worldCenter, const Vec3& worldAxis, float radius, float height);
};

}  // namespace kv
