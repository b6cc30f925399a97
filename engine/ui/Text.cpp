#include "engine/ui/Text.h"

#include "engine/render/Draw2D.h"
#include "engine/text/Font.h"
#include "engine/ui/RectTransform.h"

namespace kv {

void Text::Describe(Fields<Text>& f) {
    f.Inherit<Graphic>();
    f.Field("text", &Text::text);
    f.Field("font", &Text::font);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignH", &Text::alignH);
    f.Field("alignV", &Text::alignV);
    f.Field("wrap", &Text::wrap);
    f.Field("lineSpacing", &Text::lineSpacing);
}

TextStyle Text::Style() const {
    TextStyle s;
    s.font = font;
    s.fontSize = fontSize;
    s.alignH = alignH;
    s.alignV = alignV;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.color = color;
    return s;
}

const TextLayout& Text::LayoutFor(const RectLayout& rect) const {
    TextStyle style = Style();
    Vec4 r{rect.min, rect.size};
    bool same = laidOnce_ && laidText_ == text && laidRect_ == r && laidStyle_.font == style.font &&
                laidStyle_.fontSize == style.fontSize && laidStyle_.alignH == style.alignH &&
                laidStyle_.alignV == style.alignV && laidStyle_.wrap == style.wrap &&
                laidStyle_.lineSpacing == style.lineSpacing;
    if (same) return layout_;
    layout_ = LayoutText(text, style, Rect{rect.min.x, rect.min.y, rect.size.x, rect.size.y});
    laidText_ = text;
    laidStyle_ = style;
    laidRect_ = r;
    laidOnce_ = true;
    return layout_;
}

const TextLayout& Text::Layout() {
    RectLayout rect;
    if (!ComputeLayout(Object(), rect)) {
        // Not under a canvas: lay out in a rectangle of the element's own size about its pivot.
        rect = RectLayout{};
        if (const auto* rt = GetComponent<RectTransform>()) {
            rect.size = rt->sizeDelta;
            rect.min = -rt->pivot * rt->sizeDelta;
        }
    }
    return LayoutFor(rect);
}

void Text::Draw(Draw2D& draw, const RectLayout& layout, float groupAlpha) const {
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0 || text.empty() || !font) return;
    const TextLayout& laid = LayoutFor(layout);
    const glm::mat3& m = layout.localToScreen;
    Mat4 toPixels(1.0f);
    toPixels[0] = Vec4(m[0][0], m[0][1], 0, 0);
    toPixels[1] = Vec4(m[1][0], m[1][1], 0, 0);
    toPixels[3] = Vec4(m[2][0], m[2][1], 0, 1);
    // The layout is cached across colour changes (fades change nothing else), so the colour comes
    // from the label as it is now, never from the style the layout was made with.
    TextStyle style = laidStyle_;
    style.color = Color{1};
    DrawTextLayout(draw, laid, style, toPixels, c);
}

}  // namespace kv
