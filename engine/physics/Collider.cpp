#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace kv {

void Collider::Describe(Fields<Collider>& f) {
    f.Field("isTrigger", &Collider::isTrigger);
    f.Field("center", &Collider::center);
}

physics::Pose Collider::PoseOf(const Transform& t) {
    // The transform caches its world values: a collider that did not move costs three reads.
    return physics::Pose{t.Position(), t.Rotation(), t.LossyScale()};
}

void Collider::SyncTransform() {
    if (IsRegistered())
        physics::PhysicsWorld::Get().Refresh(*this);
    else
        shape_ = BuildShape(PoseOf(GetTransform()));
}

void Collider::OnEnable() { physics::PhysicsWorld::Get().Add(*this); }

void Collider::OnDisable() { physics::PhysicsWorld::Get().Remove(*this); }

void Collider::OnDestroy() { physics::PhysicsWorld::Get().Forget(*this); }

}  // namespace kv
