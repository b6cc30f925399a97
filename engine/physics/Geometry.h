// Internal geometry of the physics module: world-space shapes and the exact tests between them.
// Nothing here knows about components; PhysicsWorld and the controller build on it.
//
// Glossary
//   Shape      a collider in world space: an oriented box, or a "swept sphere" (a segment a-b with a
//              radius; a sphere is the case a == b, a capsule the general case).
//   Contains   closed test: a point on the surface counts as inside (the ray rule uses it).
//   Penetration the smallest push, along a unit normal pointing out of the other shape, that
//              separates a swept sphere from a shape.
#pragma once

#include "engine/math/Math.h"

namespace kv::physics {

struct Aabb {
    Vec3 min{0};
    Vec3 max{0};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    void Grow(const Aabb& o) {
        min = glm::min(min, o.min);
        max = glm::max(max, o.max);
    }
    Aabb Inflated(float d) const { return Aabb{min - Vec3(d), max + Vec3(d)}; }
};

enum class ShapeKind { Box, Sphere, Capsule };

struct Shape {
    ShapeKind kind = ShapeKind::Box;
    // Box: centre, unit axes (the rotated local x, y, z), half extents along them.
    Vec3 center{0};
    Vec3 axis[3] = {kRight, kUp, kForward};
    Vec3 half{0.5f};
    // Sphere and capsule: the core segment and the radius (a == b for a sphere).
    Vec3 a{0}, b{0};
    float radius = 0;

    bool operator==(const Shape&) const = default;
    bool IsBox() const { return kind == ShapeKind::Box; }
    Aabb Bounds() const;
    bool Contains(const Vec3& p) const;
    // World point to the box's own frame (box shapes only).
    Vec3 ToLocal(const Vec3& p) const;
    Vec3 ToWorldDirection(const Vec3& local) const;
};

// A world pose with a lossy scale: enough to place a collider.
struct Pose {
    Vec3 position{0};
    Quat rotation{kIdentity};
    Vec3 scale{1};
};

// Ray test; `dir` is unit length. False when the shape contains the origin (the usual ray rule),
// when it is missed, or when the hit lies beyond maxDistance.
bool RayShape(const Shape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& t, Vec3& normal);

// Closest points between two segments; returns the squared distance.
float SegmentSegment(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1, Vec3& onP, Vec3& onQ);
Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p);

// Swept sphere (segment a-b, radius r) against a shape: true when they overlap by more than a hair;
// `normal` then points from the shape towards the swept sphere and `depth` is the push that
// separates them.
bool Penetration(const Vec3& a, const Vec3& b, float r, const Shape& s, Vec3& normal, float& depth);

// Any overlap at all between two shapes (triggers and overlap queries).
bool Overlap(const Shape& x, const Shape& y);

}  // namespace kv::physics
