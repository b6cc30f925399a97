/*
 * Collects textured quads in the order they are added, each tagged with the clip rectangle in
 * force at that moment. Clips nest on a stack, and quads refer to them by index. Two queries work
 * on the collected list: which opaque quad hides everything behind it, and how a screen-filling
 * quad's uvs follow from screen position. Clear empties quads and clips together.
 */
#include "engine/render/Draw2D.h"

#include "engine/core/SceneObject.h"  // Runtime.h needs it complete
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace kv {

Rect Rect::Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // Rectangles that don't overlap give zero width or height, never a negative size.
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Draw2D* Draw2D::Active() {
    if (!Runtime::HasCurrent()) return nullptr;
    auto* system = Runtime::Current().FindSystem<RenderSystem>();
    return system ? &system->Overlay() : nullptr;
}

void Draw2D::AddRect(const Texture* texture, const Rect& pixels, const Rect& uv, Color color) {
    std::array<Vec2, 4> corners{Vec2{pixels.x, pixels.y}, Vec2{pixels.x, pixels.YMax()},
                                Vec2{pixels.XMax(), pixels.YMax()}, Vec2{pixels.XMax(), pixels.y}};
    std::array<Vec2, 4> uvs{Vec2{uv.x, uv.y}, Vec2{uv.x, uv.YMax()}, Vec2{uv.XMax(), uv.YMax()}, Vec2{uv.XMax(), uv.y}};
    AddQuad(texture, corners, uvs, color);
}

void Draw2D::AddQuad(const Texture* texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                     Color color) {
    if (color.a <= 0) return;
    Quad2D q;
    q.texture = texture;
    q.corners = corners;
    q.uvs = uvs;
    q.color = color;
    // -1 means unclipped; otherwise an index into clips_, which stays valid until Clear.
    q.clip = clipStack_.empty() ? -1 : clipStack_.back();
    quads_.push_back(q);
}

bool Draw2D::FillsScreen(const Quad2D& q, Vec2 screen) const {
    const auto& c = q.corners;
    // An axis-aligned rectangle in corner order (bottom-left, top-left, top-right, bottom-right).
    if (c[0].x != c[1].x || c[2].x != c[3].x || c[0].y != c[3].y || c[1].y != c[2].y) return false;
    // Minimum and absolute difference let mirrored quads, with corners running right to left or
    // top to bottom, count too.
    Rect r{std::min(c[0].x, c[2].x), std::min(c[0].y, c[1].y), std::abs(c[2].x - c[0].x), std::abs(c[1].y - c[0].y)};
    if (q.clip >= 0) r = Rect::Intersect(r, clips_[static_cast<size_t>(q.clip)]);
    return r.x <= 0 && r.y <= 0 && r.XMax() >= screen.x && r.YMax() >= screen.y;
}

int Draw2D::OpaqueCover(Vec2 screen) const {
    // Runs from the last quad added towards the first, so the latest cover wins.
    for (size_t i = quads_.size(); i-- > 0;) {
        const Quad2D& q = quads_[i];
        if (q.color.a < 1 || (q.texture && !q.texture->IsOpaque())) continue;
        if (FillsScreen(q, screen)) return static_cast<int>(i);
    }
    return -1;
}

bool Draw2D::CoversScreen(size_t index, Vec2 screen, Vec4& uvMap) const {
    if (index >= quads_.size() || !FillsScreen(quads_[index], screen)) return false;
    const auto& c = quads_[index].corners;
    const auto& uv = quads_[index].uvs;
    // The uvs laid like the corners: each uv axis along one screen axis.
    if (uv[0].x != uv[1].x || uv[2].x != uv[3].x || uv[0].y != uv[3].y || uv[1].y != uv[2].y) return false;
    // With a zero-sized screen a flat quad can pass FillsScreen, and the division below would then
    // be by zero.
    if (c[0].x == c[2].x || c[0].y == c[2].y) return false;
    // uv = uv0 + (pixel - c0) / (c2 - c0) * (uv2 - uv0), with pixel = p * screen.
    const Vec2 perPixel = (uv[2] - uv[0]) / (c[2] - c[0]);
    // Holds scale, then offset, for p from 0 to 1. For x from -100 to 900, uv 0 to 1 and a screen
    // 800 wide, that is scale 0.8 and offset 0.1.
    uvMap = Vec4(screen * perPixel, uv[0] - c[0] * perPixel);
    return true;
}

void Draw2D::PushClip(const Rect& pixels) {
    Rect clip = clipStack_.empty() ? pixels : Rect::Intersect(clips_[clipStack_.back()], pixels);
    clips_.push_back(clip);
    clipStack_.push_back(static_cast<int>(clips_.size()) - 1);
}

void Draw2D::PopClip() {
    // Only the stack shrinks: the rectangle stays in clips_ because quads already added still
    // index it.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

void Draw2D::Clear() {
    quads_.clear();
    clips_.clear();
    clipStack_.clear();
}

}  // namespace kv
