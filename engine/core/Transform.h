// The position, rotation and scale of a scene object relative to its parent. Every scene object
// owns exactly one Transform; the hierarchy itself lives on SceneObject.
//
// World values (matrix, rotation, lossy scale) are cached and recomputed on the first read after a
// change. Every local setter and every change of parent marks the transform and its whole subtree
// stale; a transform that is already stale has a stale subtree too, so marking stops there.
#pragma once

#include "engine/math/Math.h"

namespace kv {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& Object() const { return owner_; }
    Transform* Parent() const;

    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q) { AssignLocalRotation(glm::normalize(q)); }
    void SetLocalEulerAngles(const Vec3& degrees) { AssignLocalRotation(Euler(degrees)); }
    void SetLocalScale(const Vec3& s);

    Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
    Quat Rotation() const {
        RefreshWorld();
        return rotation_;
    }
    Vec3 EulerAngles() const { return ToEuler(Rotation()); }
    // The product of the scales up the chain (exact only without rotated non-uniform parents).
    Vec3 LossyScale() const {
        RefreshWorld();
        return lossyScale_;
    }
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const {
        RefreshWorld();
        return localToWorld_;
    }
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

    // Turns so that forward points at `target` while up stays as close to `worldUp` as possible.
    void LookAt(const Vec3& target, const Vec3& worldUp = kUp);
    // Rotates by Euler angles about the object's own axes (Self) or the world axes (World).
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void Translate(const Vec3& delta, Space space = Space::Self);

private:
    friend class SceneObject;

    void AssignLocalRotation(const Quat& q);
    // Marks this transform and its descendants stale; called by every change of a local value
    // and by the hierarchy when the parent changes.
    void MarkWorldStale();
    void RefreshWorld() const {
        if (worldStale_) ComputeWorld();
    }
    void ComputeWorld() const;

    SceneObject& owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{kIdentity};
    Vec3 localScale_{1};

    // The cache. A stale transform's descendants are stale too: a fresh one has fresh ancestors.
    // A new transform starts stale, so linking a new object anywhere keeps that true.
    mutable Mat4 localToWorld_{1.0f};
    mutable Mat4 worldToLocal_{1.0f};
    mutable Quat rotation_{kIdentity};
    mutable Vec3 lossyScale_{1};
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;
};

}  // namespace kv
