/*
 * Combines a graphic's colour with its tint and group opacity, and turns a local rectangle into
 * the four screen corners of a textured quad.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/Draw2D.h"

namespace kv {

void Graphic::Describe(Fields<Graphic>& f) {
    f.Field("color", &Graphic::color);
    f.Field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint;
    c.a *= groupAlpha;
    return c;
}

void AddLocalQuad(Draw2D& draw, const RectLayout& layout, const Texture* texture, Vec2 localMin, Vec2 localMax,
                  Vec2 uvMin, Vec2 uvMax, Color color) {
    // Each corner is transformed separately, so a rotated element stays rotated. The uvs below
    // must keep this same order, or the texture would be twisted.
    std::array<Vec2, 4> corners{layout.ToScreen(localMin), layout.ToScreen({localMin.x, localMax.y}),
                                layout.ToScreen(localMax), layout.ToScreen({localMax.x, localMin.y})};
    std::array<Vec2, 4> uvs{uvMin, Vec2{uvMin.x, uvMax.y}, uvMax, Vec2{uvMax.x, uvMin.y}};
    draw.AddQuad(texture, corners, uvs, color);
}

}  // namespace kv
