// Sprite: a rectangle of a texture with a pivot and optional nine-slice borders, as the interface
// draws it. Sprites share their texture; the catalog owns both.
#pragma once

#include "engine/core/Asset.h"
#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

namespace kv {

class Texture;

class Sprite : public Asset {
public:
    static constexpr const char* kKindName = "sprite";

    Texture* texture = nullptr;
    Rect rect;               // in texture pixels, bottom-left origin
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the rect
    Vec4 border{0};          // nine-slice insets in pixels: left, bottom, right, top (all 0: none)
    float pixelsPerUnit = 100;

    // `rect` as a 0..1 sub-rectangle of the texture (the whole texture when it has no size).
    Rect UvRect() const;
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace kv
