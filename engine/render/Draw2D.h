// Draw2D: the overlay layer. The interface (canvas, labels, images) records textured, tinted quads
// here during its Render pass; the renderer draws them over the 3D scene at the end of the same
// frame, in submission order (later quads cover earlier ones), then empties the list.
//
// Coordinates are drawable pixels with the origin at the BOTTOM-LEFT corner and y growing upwards,
// the same space as Input::MousePosition(). Colours are straight (not premultiplied) RGBA in 0..1;
// blending is "source alpha over". uv (0, 0) is a texture's bottom-left corner (see Texture.h).
//
// Use from an EngineSystem's Render():
//
//   if (Draw2D* draw = Draw2D::Active()) {
//       draw->PushClip(panelRect);                                 // optional scissor
//       draw->AddRect(sprite->texture, rect, sprite->UvRect(), tint);
//       draw->AddQuad(nullptr, corners, Draw2D::kFullUv, tint);    // a rotated white quad
//       draw->PopClip();
//   }
//
// Active() is the RenderSystem's list (null when no RenderSystem was added, as in most tests).
// The RenderSystem must be added to the runtime AFTER every system that records 2D quads, since
// it draws and clears the list in its own Render(). Headless, the list is recorded and cleared
// the same way (tests may inspect it through Quads()); nothing is drawn.
//
// Text: engine/text's DrawTextLayout() turns a laid-out string into glyph quads through AddQuad.
#pragma once

#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kv {

class Texture;

// An axis-aligned rectangle: position of its bottom-left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    // The overlap of two rectangles (zero size when they do not meet).
    static Rect Intersect(const Rect& a, const Rect& b);
};

// One recorded quad. Corners go bottom-left, top-left, top-right, bottom-right.
struct Quad2D {
    const Texture* texture = nullptr;  // null: plain white (the tint alone)
    std::array<Vec2, 4> corners{};     // pixels
    std::array<Vec2, 4> uvs{};
    Color color{1};
    int clip = -1;  // index into Draw2D::Clips(), -1 for none
};

class Draw2D {
public:
    // uv corners of a whole texture in corner order.
    static constexpr std::array<Vec2, 4> kFullUv{Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}};

    // The running renderer's list, or null.
    static Draw2D* Active();

    // An axis-aligned rectangle; `uv` is the texture sub-rectangle in 0..1 (x, y = its bottom-left).
    void AddRect(const Texture* texture, const Rect& pixels, const Rect& uv, Color color);
    void AddRect(const Texture* texture, const Rect& pixels, Color color) {
        AddRect(texture, pixels, Rect{0, 0, 1, 1}, color);
    }
    // Any quad (rotated or scaled rectangles, glyphs). Corners and uvs in corner order.
    void AddQuad(const Texture* texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                 Color color);

    // Restricts later quads to a pixel rectangle, intersected with the enclosing clip. Every push
    // needs its pop within the same frame.
    void PushClip(const Rect& pixels);
    void PopClip();

    // The index of the last quad that hides the whole screen of `screen` pixels (an untextured or
    // opaque-textured rectangle with full alpha, covering the screen, not cut by a clip), or -1.
    // Nothing recorded before it, nor the 3D scene, can be seen: the renderer skips them.
    int OpaqueCover(Vec2 screen) const;
    // Whether quad `index` is an axis-aligned rectangle covering the whole screen of `screen`
    // pixels, not cut by its clip, with its texture laid on it unturned (any texture, any alpha);
    // if so, `uvMap` maps the screen's own 0..1 coordinates p to the quad's uvs: p * xy + zw. The
    // renderer draws such a quad lying right over the 3D scene in the same pass as the scene's copy.
    bool CoversScreen(size_t index, Vec2 screen, Vec4& uvMap) const;

    const std::vector<Quad2D>& Quads() const { return quads_; }
    const std::vector<Rect>& Clips() const { return clips_; }
    void Clear();

private:
    bool FillsScreen(const Quad2D& q, Vec2 screen) const;

    std::vector<Quad2D> quads_;
    std::vector<Rect> clips_;
    std::vector<int> clipStack_;
};

}  // namespace kv
