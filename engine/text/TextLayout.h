// Text layout: places the characters of a UTF-8 string in a rectangle, with line breaks,
// word wrapping and alignment, and reports every character's box. Platform-free: the interface's
// labels, WorldText and the game's text effects all lay out through here; drawing is separate.
//
// Units are the caller's ("layout units", y up): the font size is the em height in those units.
// Each input codepoint yields exactly one LaidOutChar, in order, line breaks and spaces included,
// so `characters[i]` is the i-th codepoint of the text. Visible characters (an outline to draw)
// report the outline's box as their corners; invisible ones (spaces, line breaks, controls) report
// their advance box from descent to ascent, with isVisible false.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv {

class Font;

enum class TextAlignH { Left = 0, Center = 1, Right = 2 };
enum class TextAlignV { Top = 0, Middle = 1, Bottom = 2 };

struct TextStyle {
    Font* font = nullptr;
    float fontSize = 36;  // em height, layout units
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;       // break lines at the rectangle's width
    float lineSpacing = 0;  // extra space between lines, in ems
    Color color{1};
};

struct LaidOutChar {
    uint32_t codepoint = 0;  // as written (after UTF-8 decoding)
    uint32_t glyph = 0;      // as drawn (Font::Resolve)
    bool isVisible = false;
    int line = 0;
    Vec2 origin{0};  // pen position on the baseline
    Vec2 bottomLeft{0};
    Vec2 topRight{0};
    Vec2 TopLeft() const { return {bottomLeft.x, topRight.y}; }
    Vec2 BottomRight() const { return {topRight.x, bottomLeft.y}; }
    Vec2 Center() const { return (bottomLeft + topRight) * 0.5f; }
};

struct TextLayout {
    std::vector<LaidOutChar> characters;
    int lineCount = 0;
    Vec2 preferredSize{0};  // width of the widest line, height of all lines
    float fontSize = 0;
};

// Decodes UTF-8; each malformed byte becomes U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(uint32_t codepoint);

// Lays out `text` inside `rect`. Without a (loaded) font nothing is placed: characters are still
// listed, all invisible at the rect's corner.
TextLayout LayoutText(std::string_view text, const TextStyle& style, const Rect& rect);

// Records one quad per visible character into `draw`; `toPixels` maps layout units to Draw2D
// pixels (z ignored). `color` multiplies the style's colour (opacity groups, fades).
void DrawTextLayout(Draw2D& draw, const TextLayout& layout, const TextStyle& style, const Mat4& toPixels,
                    Color color = Color{1});

}  // namespace kv
