// DebugDraw: the development view of what a player cannot see: colliders and trigger volumes, the
// interaction ray, the interface's click rectangles. While `enabled` (F4 in the window, #debugdraw
// on the game page, `debug-draw on` in kvplay), each frame the renderer asks every active, enabled
// component to add its shapes (Component::DrawDebugGeometry, after the frame's updates), draws
// their lines over the scene, and keeps the frame's list for LastFrame() (kvplay's
// `debug-draw dump`). A shape lives for the frame it was added in.
//
//   void Collider::DrawDebugGeometry() const {
//       DebugDraw::Add(DebugShape{"collider", Object().Path(), "box ...", green}.Box(c, axes, half));
//   }
#pragma once

#include "engine/math/Math.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace kv {

struct DebugShape {
    std::string kind;     // "collider", "trigger", "ray", "ui"...
    std::string object;   // the owner's path
    std::string summary;  // what it is, in words and metres: "box 1 x 2 x 0.1 at (0, 1, 4)"
    Color color{1};
    std::vector<std::pair<Vec3, Vec3>> lines;   // world space, metres
    std::vector<std::pair<Vec2, Vec2>> pixels;  // screen space (Draw2D's pixels), for the interface

    // The twelve edges of a box: `center`, unit `axes`, `half` extents along them.
    DebugShape& Box(const Vec3& center, const std::array<Vec3, 3>& axes, const Vec3& half);
    // Three great circles of a sphere, or a capsule's two end circles in three planes joined by
    // four lines (a == b: a sphere).
    DebugShape& Capsule(const Vec3& a, const Vec3& b, float radius);
    DebugShape& Line(const Vec3& from, const Vec3& to);
    // A small cross of `size` metres around `p`.
    DebugShape& Cross(const Vec3& p, float size);
    DebugShape& ScreenQuad(const std::array<Vec2, 4>& corners);
};

class DebugDraw {
public:
    static bool enabled;  // process-wide, off at start (engine/ProcessState.h)

    static void Add(DebugShape shape);
    // This frame's shapes so far.
    static const std::vector<DebugShape>& Shapes();
    // The shapes of the last finished frame (EndFrame moves them there).
    static const std::vector<DebugShape>& LastFrame();
    static void EndFrame();
    // The frame's list and the last frame's, both emptied.
    static void Clear();
};

}  // namespace kv
