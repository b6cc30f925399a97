// The position, rotation and scale of a scene object relative to its parent. Every scene object
// owns exactly one Transform; the hierarchy itself lives on SceneObject.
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
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    void SetLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation_ = Euler(degrees); }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const { return ToEuler(Rotation()); }
    // The product of the scales up the chain (exact only without rotated non-uniform parents).
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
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
    SceneObject& owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{kIdentity};
    Vec3 localScale_{1};
};

}  // namespace kv
