// A sphere collider.
#pragma once

#include "engine/physics/Collider.h"

namespace kv {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // scaled by the largest axis of the object's lossy scale

    static void Describe(Fields<SphereCollider>& f);
    physics::Shape BuildShape(const physics::Pose& pose) const override;
};

}  // namespace kv
