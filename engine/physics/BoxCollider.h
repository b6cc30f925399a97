// An oriented box collider.
#pragma once

#include "engine/physics/Collider.h"

namespace kv {

class BoxCollider : public Collider {
public:
    Vec3 size{1};  // local size, scaled by the object's lossy scale

    static void Describe(Fields<BoxCollider>& f);
    physics::Shape BuildShape(const physics::Pose& pose) const override;
};

}  // namespace kv
