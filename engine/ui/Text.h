// Text: a label on the canvas. The text (UTF-8, "\n" breaks lines) is laid out by engine/text in
// the element's rectangle, in reference units with the font size as the em height, wrapped at
// the rectangle's width when `wrap` is set and aligned as asked. Layout().characters gives each
// character's visibility and corners in the element's local space (origin at the pivot);
// RectLayout::ToScreen takes them to screen pixels. The label hits the pointer over its whole
// rectangle when it is a raycast target.
#pragma once

#include "engine/text/ITextLabel.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace kv {

class Font;

class Text : public Graphic, public ITextLabel {
public:
    std::string text;
    Font* font = nullptr;
    float fontSize = 36;  // reference units
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;
    float lineSpacing = 0;  // extra space between lines, in ems

    static void Describe(Fields<Text>& f);

    void SetText(std::string value) override { text = std::move(value); }
    const std::string& GetText() const override { return text; }
    void SetColor(Color value) override { color = value; }
    Color GetColor() const override { return color; }
    // The current layout in local units, brought up to date with the fields and the rectangle.
    const TextLayout& Layout();
    void ForceMeshUpdate() { Layout(); }

    void Draw(Draw2D& draw, const RectLayout& layout, float groupAlpha) const override;

private:
    TextStyle Style() const;
    // Lays out again when the text, style or rectangle changed since the last time.
    const TextLayout& LayoutFor(const RectLayout& rect) const;

    mutable TextLayout layout_;
    mutable std::string laidText_;
    mutable TextStyle laidStyle_;
    mutable Vec4 laidRect_{-1};
    mutable bool laidOnce_ = false;
};

}  // namespace kv
