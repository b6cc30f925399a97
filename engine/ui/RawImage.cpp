/*
 * Draws a texture, or the part of it chosen by uvRect, as a single quad over the element's
 * rectangle.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"

namespace kv {

void RawImage::Describe(Fields<RawImage>& f) {
    f.Inherit<Graphic>();
    f.Field("texture", &RawImage::texture);
    f.Field("uvRect", &RawImage::uvRect);
}

void RawImage::Draw(Draw2D& draw, const RectLayout& layout, float groupAlpha) const {
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0) return;
    // z and w are sizes, not a corner: {0.5, 0, 0.5, 1} shows the right half.
    AddLocalQuad(draw, layout, texture, layout.min, layout.min + layout.size, Vec2{uvRect.x, uvRect.y},
                 Vec2{uvRect.x + uvRect.z, uvRect.y + uvRect.w}, c);
}

}  // namespace kv
