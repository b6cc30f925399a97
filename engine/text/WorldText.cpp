/*
 * Lays out a component's text in local space and emits it as world-space quads. The layout is
 * cached: ForceMeshUpdate compares the current fields with those last laid out and rebuilds only
 * on a difference, so callers may change fields freely between frames. EmitWorldQuads refreshes
 * that cache, estimates the on-screen size from the camera, and maps each glyph through the
 * object's transform.
 */
#include "engine/text/WorldText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace kv {

void WorldText::Describe(Fields<WorldText>& f) {
    f.Field("text", &WorldText::text);
    f.Field("font", &WorldText::font);
    f.Field("fontSize", &WorldText::fontSize);
    f.Field("color", &WorldText::color);
    f.Field("alignH", &WorldText::alignH);
    f.Field("alignV", &WorldText::alignV);
    f.Field("rectSize", &WorldText::rectSize);
    f.Field("wrap", &WorldText::wrap);
}

TextStyle WorldText::Style() const {
    TextStyle s;
    s.font = font;
    s.fontSize = fontSize * kUnitsPerFontSize;
    s.alignH = alignH;
    s.alignV = alignV;
    s.wrap = wrap;
    s.color = color;
    return s;
}

void WorldText::ForceMeshUpdate() {
    TextStyle style = Style();
    // Colour is left out on purpose of the comparison: it does not affect placement, and
    // EmitWorldQuads reads the field directly, so fades cost no new layout.
    bool same = laidText_ == text && laidRect_ == rectSize && laidStyle_.font == style.font &&
                laidStyle_.fontSize == style.fontSize && laidStyle_.alignH == style.alignH &&
                laidStyle_.alignV == style.alignV && laidStyle_.wrap == style.wrap;
    if (same) return;
    layout_ = LayoutText(text, style, Rect{-rectSize.x / 2, -rectSize.y / 2, rectSize.x, rectSize.y});
    laidText_ = text;
    laidStyle_ = style;
    laidRect_ = rectSize;
}

const TextLayout& WorldText::Layout() {
    ForceMeshUpdate();
    return layout_;
}

float WorldText::PixelsPerEm(const Mat4& toWorld) const {
    const Camera* camera = Camera::Rendering();
    if (!camera) camera = Camera::Main();
    if (!camera) return static_cast<float>(Font::kLargestBake);
    const float emInWorld = layout_.fontSize * glm::length(Vec3(toWorld[1]));
    // Measured to the object's origin, so the whole text shares one glyph size. The near plane is
    // the lower bound, which keeps the division below from blowing up when the camera reaches the
    // object.
    const float distance =
        std::max(glm::length(Vec3(toWorld[3]) - camera->GetTransform().Position()), camera->nearClipPlane);
    // Screen height over the world height visible at that distance. With 1080 pixels, a 90 degree
    // field of view and distance 10, that is 1080 / 20 = 54 pixels per unit; font size 36 at scale
    // 1 is 3.6 units, giving 194.4.
    const float pixelsPerUnit =
        Camera::ScreenSize().y / (2 * distance * std::tan(glm::radians(camera->fieldOfView) / 2));
    return emInWorld * pixelsPerUnit;
}

void WorldText::OnEnable() { WorldQuadSource::Register(this); }
void WorldText::OnDisable() { WorldQuadSource::Unregister(this); }

void WorldText::EmitWorldQuads(std::vector<WorldQuad>& out) {
    if (!font || !font->Loaded() || text.empty() || color.a <= 0) return;
    // Must come before PixelsPerEm, which reads layout_.fontSize.
    ForceMeshUpdate();
    Mat4 toWorld = GetTransform().LocalToWorld();
    const float size = layout_.fontSize;
    const float pixelsPerEm = PixelsPerEm(toWorld);
    for (const LaidOutChar& c : layout_.characters) {
        if (!c.isVisible) continue;
        const AtlasGlyph& g = font->Glyph(c.glyph, pixelsPerEm);
        if (!g.valid) continue;
        Vec2 bl = c.origin + g.offset * size, tr = bl + g.size * size;
        auto map = [&](Vec2 p) { return Vec3(toWorld * Vec4(p, 0, 1)); };
        WorldQuad q;
        q.texture = font->Atlas();
        q.corners = {map(bl), map({bl.x, tr.y}), map(tr), map({tr.x, bl.y})};
        q.uvs = {Vec2{g.uv.x, g.uv.y}, Vec2{g.uv.x, g.uv.YMax()}, Vec2{g.uv.XMax(), g.uv.YMax()},
                 Vec2{g.uv.XMax(), g.uv.y}};
        q.color = color;
        out.push_back(q);
    }
}

void RegisterTextComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<WorldText>("WorldText");
}

}  // namespace kv
