/*
 * Draws a sprite or a plain colour as textured quads in the element's local space. Draw first
 * settles the target rectangle and the uv rectangle, then hands both to one of three paths: a
 * cropped quad for Filled, up to nine quads for Sliced with a border, or one stretched quad. The
 * aspect fit comes before these paths, so a filled image is cropped from the fitted rectangle.
 */
#include "engine/ui/Image.h"

#include "engine/render/Draw2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace kv {
namespace {

// The sprite's rectangle in pixels, for its aspect ratio (zero when unknown).
Vec2 SpritePixels(const Sprite* sprite) {
    if (!sprite) return Vec2{0};
    // A rect with an empty side falls back to the whole texture's size; a final result of zero
    // makes Draw skip the aspect fit.
    if (sprite->rect.width > 0 && sprite->rect.height > 0) return Vec2{sprite->rect.width, sprite->rect.height};
    if (sprite->texture) return Vec2{float(sprite->texture->Width()), float(sprite->texture->Height())};
    return Vec2{0};
}

}  // namespace

void Image::Describe(Fields<Image>& f) {
    f.Inherit<Graphic>();
    f.Field("sprite", &Image::sprite);
    f.Field("imageType", &Image::imageType);
    f.Field("fillMethod", &Image::fillMethod);
    f.Field("fillOrigin", &Image::fillOrigin);
    f.Field("fillAmount", &Image::fillAmount_);
    f.Field("preserveAspect", &Image::preserveAspect);
}

void Image::Draw(Draw2D& draw, const RectLayout& layout, float groupAlpha) const {
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0) return;
    const Texture* texture = sprite ? sprite->texture : nullptr;
    Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
    Vec2 uvMin{uv.x, uv.y}, uvMax{uv.x + uv.width, uv.y + uv.height};
    Vec2 lo = layout.min, hi = layout.min + layout.size;

    // Sliced images ignore preserveAspect, even those without a border that end up as one plain
    // quad.
    if (preserveAspect && imageType != ImageType::Sliced) {
        Vec2 px = SpritePixels(sprite);
        if (px.x > 0 && px.y > 0 && layout.size.x > 0 && layout.size.y > 0) {
            float spriteAspect = px.x / px.y, rectAspect = layout.size.x / layout.size.y;
            // The tighter axis fills the rectangle and the other shrinks, centred. A 200x100
            // sprite in a 100x100 rectangle has aspect 2 against 1, so it becomes 100x50 with 25
            // units free above and below.
            Vec2 fitted = spriteAspect > rectAspect ? Vec2{layout.size.x, layout.size.x / spriteAspect}
                                                    : Vec2{layout.size.y * spriteAspect, layout.size.y};
            lo = layout.min + (layout.size - fitted) * 0.5f;
            hi = lo + fitted;
        }
    }

    if (imageType == ImageType::Filled) {
        float amount = FillAmount();
        if (amount <= 0) return;
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // Position and uv are cut by the same fraction, so the picture is revealed rather than
        // squeezed. With amount 0.25 on a 200 unit width, origin 0 shows the first 50 units and
        // the first quarter of the uv range.
        float span = (hi[axis] - lo[axis]) * amount, uvSpan = (uvMax[axis] - uvMin[axis]) * amount;
        if (fillOrigin == 0) {
            hi[axis] = lo[axis] + span;
            uvMax[axis] = uvMin[axis] + uvSpan;
        } else {
            // Any origin other than 0 lands here and keeps the far edge fixed.
            lo[axis] = hi[axis] - span;
            uvMin[axis] = uvMax[axis] - uvSpan;
        }
        AddLocalQuad(draw, layout, texture, lo, hi, uvMin, uvMax, c);
        return;
    }

    if (imageType == ImageType::Sliced && sprite && sprite->HasBorder()) {
        Vec2 px = SpritePixels(sprite);
        // At 100 pixels per unit one border pixel is one local unit; at 200 a 20 pixel border is
        // 10 units wide.
        float unitsPerPixel = sprite->pixelsPerUnit > 0 ? 100.0f / sprite->pixelsPerUnit : 1.0f;
        // Borders in local units (left, bottom, right, top), shrunk together when the rectangle is
        // smaller than both borders of an axis.
        Vec4 b = sprite->border * unitsPerPixel;
        for (int axis = 0; axis < 2; ++axis) {
            float sum = b[axis] + b[axis + 2], room = hi[axis] - lo[axis];
            if (sum > room && sum > 0) {
                // Borders 30 and 10 in a room of 20 give k = 0.5, hence 15 and 5: they meet and
                // leave no middle. A negative room counts as zero.
                float k = std::max(room, 0.0f) / sum;
                b[axis] *= k;
                b[axis + 2] *= k;
            }
        }
        // Taken from the sprite's own border, not the shrunk b, so squeezed borders still show
        // their full art. A 16 pixel border of a 64 pixel sprite that spans half the texture takes
        // 0.25 * 0.5 = 0.125 in uv.
        Vec4 uvBorder{px.x > 0 ? sprite->border.x / px.x * (uvMax.x - uvMin.x) : 0,
                      px.y > 0 ? sprite->border.y / px.y * (uvMax.y - uvMin.y) : 0,
                      px.x > 0 ? sprite->border.z / px.x * (uvMax.x - uvMin.x) : 0,
                      px.y > 0 ? sprite->border.w / px.y * (uvMax.y - uvMin.y) : 0};
        float xs[4] = {lo.x, lo.x + b.x, hi.x - b.z, hi.x};
        float ys[4] = {lo.y, lo.y + b.y, hi.y - b.w, hi.y};
        float us[4] = {uvMin.x, uvMin.x + uvBorder.x, uvMax.x - uvBorder.z, uvMax.x};
        float vs[4] = {uvMin.y, uvMin.y + uvBorder.y, uvMax.y - uvBorder.w, uvMax.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Skips cells without area, such as those of a missing border or of a middle that
                // the shrinking used up.
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                AddLocalQuad(draw, layout, texture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                             {us[i + 1], vs[j + 1]}, c);
            }
        return;
    }

    AddLocalQuad(draw, layout, texture, lo, hi, uvMin, uvMax, c);
}

}  // namespace kv
