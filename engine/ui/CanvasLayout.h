// Where interface rectangles land on the screen.
//
// The canvas is laid out in reference units: 1080 units tall whatever the window, as wide as the
// window's aspect makes it (1920 at 16:9), scale factor = screen height / 1080. A root canvas's
// rectangle covers the whole screen; each element below it is placed by its RectTransform inside
// its parent's rectangle, then turned and scaled about its pivot by its own Transform. An object
// with no RectTransform shares its parent's rectangle.
//
// A RectLayout is one element's rectangle in its own local space (origin at its pivot, reference
// units) plus the affine map from that space to screen pixels (bottom-left origin, y up).
#pragma once

#include "engine/math/Math.h"

#include <array>

namespace kv {

class SceneObject;

inline constexpr float kReferenceWidth = 1920;
inline constexpr float kReferenceHeight = 1080;

struct CanvasScaling {
    float scale = 1;                               // screen pixels per reference unit
    Vec2 size{kReferenceWidth, kReferenceHeight};  // the canvas in reference units
};

// Matched on height; a zero or negative screen falls back to the reference size.
CanvasScaling ComputeCanvasScaling(Vec2 screenPixels);

// The running platform's drawable size (the reference size when there is none).
Vec2 CurrentScreenSize();

struct RectLayout {
    glm::mat3 localToScreen{1.0f};
    Vec2 min{0};  // local rectangle: bottom-left corner relative to the pivot
    Vec2 size{0};

    Vec2 ToScreen(Vec2 local) const;
    // False when the map cannot be inverted (an element scaled to zero).
    bool ToLocal(Vec2 screen, Vec2& local) const;
    bool Contains(Vec2 screen) const;
    Vec2 Center() const { return min + size * 0.5f; }
    // Screen corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> ScreenCorners() const;

    // The whole screen of a root canvas.
    static RectLayout Root(Vec2 screenPixels);
    // `child` placed inside `parent` by its RectTransform (or sharing it when it has none).
    static RectLayout Child(const RectLayout& parent, const SceneObject& child);
};

// The element's layout computed up its parents to the nearest root canvas. False when the object
// is not under a canvas.
bool ComputeLayout(const SceneObject& object, RectLayout& out, Vec2 screenPixels);
bool ComputeLayout(const SceneObject& object, RectLayout& out);

// Rotation about the axis facing the viewer, degrees, counter-clockwise on screen.
float ZAngle(const Quat& rotation);

}  // namespace kv
