/*
 * Turns each object's local position, rotation and scale into cached world values, and world poses
 * back into local ones. Local setters store a value and mark the subtree stale; nothing is
 * recomputed until a world value is read, which refreshes the ancestors first. The world setters
 * convert through the parent and end in the same local setters, so the local values remain the
 * single source of truth.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace kv {

Transform* Transform::Parent() const {
    SceneObject* p = owner_.Parent();
    return p ? &p->GetTransform() : nullptr;
}

// Scale applies first, then rotation, then translation: with position (5,0,0), no rotation and
// scale 2, the local point (1,0,0) lands at (7,0,0).
Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

void Transform::SetLocalPosition(const Vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkWorldStale();
}

void Transform::AssignLocalRotation(const Quat& q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    MarkWorldStale();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkWorldStale();
}

void Transform::MarkWorldStale() {
    if (worldStale_) return;  // its subtree is stale already
    worldStale_ = true;
    for (const auto& child : owner_.Children()) child->GetTransform().MarkWorldStale();
}

void Transform::ComputeWorld() const {
    const Transform* p = Parent();
    if (p) {
        // The parent must be fresh before this flag clears. A fresh child under a stale parent
        // would be missed by MarkWorldStale, which stops at the stale parent.
        p->RefreshWorld();
        localToWorld_ = p->localToWorld_ * LocalMatrix();
        rotation_ = glm::normalize(p->rotation_ * localRotation_);
        lossyScale_ = p->lossyScale_ * localScale_;
    } else {
        localToWorld_ = LocalMatrix();
        rotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    worldStale_ = false;
    // The inverse is left for WorldToLocal to compute, so transforms that are never asked for it
    // skip that cost.
    inverseStale_ = true;
}

Mat4 Transform::WorldToLocal() const {
    RefreshWorld();
    if (inverseStale_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseStale_ = false;
    }
    return worldToLocal_;
}

// With an unrotated parent at (10,0,0) of scale 2, world (14,0,0) is stored as local (2,0,0).
void Transform::SetPosition(const Vec3& world) {
    const Transform* p = Parent();
    SetLocalPosition(p ? Vec3(p->WorldToLocal() * Vec4(world, 1.0f)) : world);
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = Parent();
    AssignLocalRotation(glm::normalize(p ? glm::inverse(p->Rotation()) * world : world));
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - Position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    // Multiplying on the right turns about the object's own axes; the World branch multiplies the
    // world rotation on the left.
    if (space == Space::Self) AssignLocalRotation(glm::normalize(localRotation_ * Euler(eulerDegrees)));
    else SetRotation(Euler(eulerDegrees) * Rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self) AssignLocalRotation(glm::normalize(localRotation_ * AngleAxis(degrees, axis)));
    else SetRotation(AngleAxis(degrees, axis) * Rotation());
}

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

}  // namespace kv
