#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace kv {

void Collider::Describe(Fields<Collider>& f) {
    f.Field("isTrigger", &Collider::isTrigger);
    f.Field("center", &Collider::center);
}

physics::Pose Collider::PoseOf(const Transform& t) {
    // Walk up once and compose from the root down: cheaper than a matrix per level, and the
    // per-frame read of a few thousand colliders is on the frame's critical path.
    const Transform* chain[64];
    int n = 0;
    for (const Transform* p = &t; p && n < 64; p = p->Parent()) chain[n++] = p;
    physics::Pose pose;
    for (int i = n - 1; i >= 0; --i) {
        const Transform* c = chain[i];
        pose.position += pose.rotation * (pose.scale * c->LocalPosition());
        pose.rotation = pose.rotation * c->LocalRotation();
        pose.scale *= c->LocalScale();
    }
    pose.rotation = glm::normalize(pose.rotation);
    return pose;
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
