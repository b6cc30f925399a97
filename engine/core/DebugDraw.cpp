/*
 * Breaks boxes, capsules, crosses and screen quads down into line segments and keeps the shapes in
 * two process-wide lists. The builders append to the shape they are called on and return it, so
 * calls chain. Add fills the current frame's list, and EndFrame hands that list over to LastFrame,
 * so Shapes has to be read before EndFrame runs.
 */
#include "engine/core/DebugDraw.h"

#include <cmath>

namespace kv {
namespace {

struct DebugLists {
    std::vector<DebugShape> frame;
    std::vector<DebugShape> last;
};

DebugLists& Lists() {
    static DebugLists lists;
    return lists;
}

// A circle of `radius` around `center` in the plane of the unit vectors u and v.
void Circle(DebugShape& s, const Vec3& center, const Vec3& u, const Vec3& v, float radius) {
    constexpr int kSegments = 16;
    constexpr float kStep = 6.2831853f / kSegments;
    for (int i = 0; i < kSegments; ++i) {
        float a0 = kStep * static_cast<float>(i), a1 = kStep * static_cast<float>(i + 1);
        s.lines.emplace_back(center + (u * std::cos(a0) + v * std::sin(a0)) * radius,
                             center + (u * std::cos(a1) + v * std::sin(a1)) * radius);
    }
}

}  // namespace

bool DebugDraw::enabled = false;

DebugShape& DebugShape::Box(const Vec3& c, const std::array<Vec3, 3>& axes, const Vec3& half) {
    Vec3 x = axes[0] * half.x, y = axes[1] * half.y, z = axes[2] * half.z;
    // Bits 1, 2 and 4 of the corner number pick the sign along x, y and z: corner 5 is +x, -y, +z.
    // An edge joins corners that differ in one bit.
    auto corner = [&](int i) { return c + (i & 1 ? x : -x) + (i & 2 ? y : -y) + (i & 4 ? z : -z); };
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) lines.emplace_back(corner(i), corner(i | bit));
    return *this;
}

DebugShape& DebugShape::Capsule(const Vec3& a, const Vec3& b, float radius) {
    Vec3 along = b - a;
    float length = glm::length(along);
    Vec3 up = length > 1e-6f ? along / length : kUp;
    // For an axis within about 26 degrees of vertical, the cross product with kUp shrinks towards
    // zero and cannot be normalised reliably, so kRight stands in.
    Vec3 side = std::abs(up.y) < 0.9f ? glm::normalize(glm::cross(up, kUp)) : kRight;
    Vec3 front = glm::cross(side, up);
    for (const Vec3& end : {a, b}) {
        Circle(*this, end, side, front, radius);
        Circle(*this, end, side, up, radius);
        Circle(*this, end, front, up, radius);
    }
    if (length > 1e-6f)
        for (const Vec3& d : {side, -side, front, -front}) lines.emplace_back(a + d * radius, b + d * radius);
    return *this;
}

DebugShape& DebugShape::Line(const Vec3& from, const Vec3& to) {
    lines.emplace_back(from, to);
    return *this;
}

DebugShape& DebugShape::Cross(const Vec3& p, float size) {
    float h = size / 2;
    for (const Vec3& d : {kRight, kUp, kForward}) lines.emplace_back(p - d * h, p + d * h);
    return *this;
}

DebugShape& DebugShape::ScreenQuad(const std::array<Vec2, 4>& c) {
    for (size_t i = 0; i < 4; ++i) pixels.emplace_back(c[i], c[(i + 1) % 4]);
    return *this;
}

void DebugDraw::Add(DebugShape shape) {
    if (enabled) Lists().frame.push_back(std::move(shape));
}

const std::vector<DebugShape>& DebugDraw::Shapes() { return Lists().frame; }

const std::vector<DebugShape>& DebugDraw::LastFrame() { return Lists().last; }

void DebugDraw::EndFrame() {
    Lists().last = std::move(Lists().frame);
    // A moved-from vector has unspecified contents; clearing it makes sure the next frame starts
    // empty.
    Lists().frame.clear();
}

void DebugDraw::Clear() {
    Lists().frame.clear();
    Lists().last.clear();
}

}  // namespace kv
