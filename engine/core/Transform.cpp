#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace kv {

Transform* Transform::Parent() const {
    SceneObject* p = owner_.Parent();
    return p ? &p->GetTransform() : nullptr;
}

Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::LocalToWorld() const {
    const Transform* p = Parent();
    return p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? Vec3(p->LocalToWorld() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

Quat Transform::Rotation() const {
    const Transform* p = Parent();
    return p ? glm::normalize(p->Rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? p->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = Parent();
    localPosition_ = p ? Vec3(p->WorldToLocal() * Vec4(world, 1.0f)) : world;
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = Parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->Rotation()) * world : world);
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - Position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    if (space == Space::Self)
        localRotation_ = glm::normalize(localRotation_ * Euler(eulerDegrees));
    else
        SetRotation(Euler(eulerDegrees) * Rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self)
        localRotation_ = glm::normalize(localRotation_ * AngleAxis(degrees, axis));
    else
        SetRotation(AngleAxis(degrees, axis) * Rotation());
}

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

}  // namespace kv
