// The base of every collider: a shape on a scene object, solid or a trigger volume.
//
// A collider takes part in physics while it is active and enabled. Its world shape is read from
// its object's world transform (position, rotation, lossy scale) at the start of every frame, when
// it is enabled, and whenever Physics::SyncTransforms() is called, so objects moved by their
// transform need nothing else. Layers come from the object (SceneObject::Layer) and are read live.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/Geometry.h"

namespace kv {

namespace physics {
class PhysicsWorld;
}

class Collider : public Component {
public:
    // ----- Settings
    bool isTrigger = false;  // a trigger volume: not solid, not hit by queries unless asked
    Vec3 center{0};          // shape centre in the object's local space

    static void Describe(Fields<Collider>& f);

    // The world shape as of the last pose read.
    const physics::Shape& WorldShape() const { return shape_; }
    physics::Aabb Bounds() const { return shape_.Bounds(); }
    // Re-reads the pose from the transform now (queries see it at once).
    void SyncTransform();
    // Builds the world shape for a pose.
    virtual physics::Shape BuildShape(const physics::Pose& pose) const = 0;
    // True for colliders that move themselves (character controllers): they count as bodies for
    // trigger volumes.
    virtual bool IsController() const { return false; }
    bool IsRegistered() const { return proxy_ >= 0; }

    // The world pose of `t`, scale included.
    static physics::Pose PoseOf(const Transform& t);

    // Its world shape: green when solid, yellow for a trigger volume, blue for a body that moves
    // itself (but not the one that carries the main camera).
    void DrawDebugGeometry() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class physics::PhysicsWorld;
    int proxy_ = -1;  // slot in the physics world while registered
    physics::Shape shape_;
};

}  // namespace kv
