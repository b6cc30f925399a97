/*
 * Turns UTF-8 text into positioned characters, and those into textured quads. LayoutText decodes
 * the string and gathers metrics, then works in two passes: the first gives each character a line
 * and a pen x, the second measures the lines and converts both into aligned origins and boxes.
 * DrawTextLayout reads the stored origins later and picks atlas glyphs for the size they appear
 * at, so one layout can be drawn under different mappings. The layout keeps glyphs as resolved by
 * its font, so the style passed for drawing must carry that same font.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Font.h"

#include <algorithm>

namespace kv {

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's high bits give the number of continuation bytes. Zero here means a stray
        // continuation byte or an impossible lead, since ASCII was handled above. For E2 82 AC,
        // extra is 2 and the payload builds up as 0x2, 0x82, 0x20AC.
        int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        uint32_t cp = extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = extra > 0 && i + static_cast<size_t>(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (s[i + k] & 0x3Fu);
        }
        // Smallest codepoint that needs each sequence length, indexed by extra. It rejects
        // overlong forms: C0 80 decodes to 0, below 0x80, so both bytes end up as U+FFFD.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);  // one replacement per bad byte; resynchronise on the next
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Surrogates and values above 0x10FFFF are encoded as U+FFFD, so the result always decodes again.
// The lead byte takes the top bits and each later byte six more: 0x20AC gives E2 82 AC.
std::string EncodeUtf8(uint32_t cp) {
    std::string s;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) s += static_cast<char>(cp);
    else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

namespace {
bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x00A0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200B);
}
bool IsBreak(uint32_t cp) { return cp == '\n'; }
bool IsControl(uint32_t cp) { return cp < 0x20 || cp == 0x7F || cp == '\r'; }
}  // namespace

TextLayout LayoutText(std::string_view text, const TextStyle& style, const Rect& rect) {
    TextLayout layout;
    layout.fontSize = style.fontSize;
    std::vector<uint32_t> cps = DecodeUtf8(text);
    layout.characters.resize(cps.size());
    Font* font = style.font && style.font->Loaded() ? style.font : nullptr;
    if (!font) {
        for (size_t i = 0; i < cps.size(); ++i) {
            auto& c = layout.characters[i];
            // With no font there is nothing to resolve against, so the glyph repeats the
            // codepoint; lineCount and preferredSize stay zero.
            c.codepoint = c.glyph = cps[i];
            c.origin = c.bottomLeft = c.topRight = Vec2{rect.x, rect.y};
        }
        return layout;
    }
    const float size = style.fontSize;
    std::vector<GlyphMetrics> metrics(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        auto& c = layout.characters[i];
        c.codepoint = cps[i];
        c.glyph = IsControl(cps[i]) ? cps[i] : font->Resolve(cps[i]);
        if (IsBreak(cps[i]) || IsControl(cps[i])) metrics[i] = GlyphMetrics{};
        else if (cps[i] == '\t') metrics[i] = GlyphMetrics{font->Metrics(' ').advance * 4, {}, {}, true};
        else metrics[i] = font->Metrics(c.glyph);
    }

    // Pass 1: lines and pen x within each line.
    std::vector<float> xs(cps.size(), 0);
    std::vector<int> lineOf(cps.size(), 0);
    int line = 0;
    size_t lineStart = 0;
    // Index of the latest space on the current line, or -1 when the line has none to break at.
    long lastSpace = -1;
    float x = 0;
    for (size_t i = 0; i < cps.size();) {
        uint32_t cp = cps[i];
        if (IsBreak(cp)) {
            xs[i] = x;
            lineOf[i] = line;
            ++line;
            x = 0;
            lineStart = i + 1;
            lastSpace = -1;
            ++i;
            continue;
        }
        // Kerning needs a left neighbour on the same line, so the first character of a line gets
        // none.
        float kern =
            i > lineStart ? font->Kerning(layout.characters[i - 1].glyph, layout.characters[i].glyph) * size : 0;
        float advance = metrics[i].advance * size;
        // Spaces never overflow; they hang past the edge instead of starting a line. The i >
        // lineStart test lets a line's first character stay even if it is wider than the
        // rectangle, which guarantees progress. The small tolerance keeps rounding from wrapping
        // text that fits exactly.
        bool overflows = style.wrap && !IsSpace(cp) && i > lineStart && x + kern + advance > rect.width + 1e-4f;
        if (overflows) {
            ++line;
            x = 0;
            if (lastSpace >= static_cast<long>(lineStart)) {
                // Rewinds so the characters after the space are placed again, overwriting their xs
                // and lineOf. With width 10 and advances of 3, "a bc" overflows at c (9 + 3), goes
                // back to b, and puts b at 0 and c at 3 on the next line.
                i = static_cast<size_t>(lastSpace) + 1;  // the word moves down whole
                lineStart = i;
                lastSpace = -1;
                continue;
            }
            lineStart = i;  // one long word: break inside it
            lastSpace = -1;
            kern = 0;
        }
        xs[i] = x + kern;
        lineOf[i] = line;
        x += kern + advance;
        if (IsSpace(cp)) lastSpace = static_cast<long>(i);
        ++i;
    }
    // A final line break opens an empty last line that counts too: "a\n" has two lines.
    layout.lineCount = cps.empty() ? 0 : line + 1;

    // Pass 2: line widths (trailing spaces do not count) and alignment.
    std::vector<float> widths(static_cast<size_t>(std::max(layout.lineCount, 1)), 0);
    // Taking the right edge of visible text only is what drops trailing spaces, while inner ones
    // still count through xs. With advances of 3, "a b " measures 9, not 12.
    for (size_t i = 0; i < cps.size(); ++i)
        if (!IsSpace(cps[i]) && !IsBreak(cps[i]) && !IsControl(cps[i]))
            widths[static_cast<size_t>(lineOf[i])] =
                std::max(widths[static_cast<size_t>(lineOf[i])], xs[i] + metrics[i].advance * size);
    float lineHeight = (font->LineHeight() + style.lineSpacing) * size;
    // From the first line's ascent to the last line's descent, with one lineHeight step between
    // baselines. At size 10, ascent 0.8, descent -0.2 and line height 1.2, three lines take 10 + 2
    // * 12 = 34.
    float blockHeight =
        (font->Ascent() - font->Descent()) * size + static_cast<float>(std::max(layout.lineCount - 1, 0)) * lineHeight;
    // Y points up, so the block hangs down from its top. A block 34 high, centred in a rectangle
    // from -25 to 25, has its top at 17 and, with an ascent of 8, its first baseline at 9.
    float blockTop = style.alignV == TextAlignV::Top      ? rect.YMax()
                     : style.alignV == TextAlignV::Middle ? rect.y + rect.height / 2 + blockHeight / 2
                                                          : rect.y + blockHeight;
    float firstBaseline = blockTop - font->Ascent() * size;
    float widest = 0;
    for (float w : widths) widest = std::max(widest, w);
    layout.preferredSize = Vec2{widest, cps.empty() ? 0 : blockHeight};

    for (size_t i = 0; i < cps.size(); ++i) {
        auto& c = layout.characters[i];
        size_t l = static_cast<size_t>(lineOf[i]);
        float w = widths[l];
        float left = style.alignH == TextAlignH::Left     ? rect.x
                     : style.alignH == TextAlignH::Center ? rect.x + (rect.width - w) / 2
                                                          : rect.XMax() - w;
        c.line = lineOf[i];
        c.origin = Vec2{left + xs[i], firstBaseline - static_cast<float>(lineOf[i]) * lineHeight};
        const GlyphMetrics& m = metrics[i];
        c.isVisible = !m.empty && !IsSpace(cps[i]) && !IsBreak(cps[i]) && !IsControl(cps[i]);
        if (c.isVisible) {
            c.bottomLeft = c.origin + m.boxMin * size;
            c.topRight = c.origin + m.boxMax * size;
        } else {
            c.bottomLeft = c.origin + Vec2{0, font->Descent() * size};
            c.topRight = c.origin + Vec2{m.advance * size, font->Ascent() * size};
        }
    }
    return layout;
}

void DrawTextLayout(Draw2D& draw, const TextLayout& layout, const TextStyle& style, const Mat4& toPixels, Color color) {
    Font* font = style.font;
    if (!font || !font->Loaded()) return;
    Color tint = style.color * color;
    if (tint.a <= 0) return;
    // The layout's own size, not the style's, because the origins were computed with it.
    const float size = layout.fontSize;
    // Drawn size in pixels per em: the layout's size through the mapping's vertical scale.
    const float pixelsPerEm = size * glm::length(Vec2(toPixels[1]));
    for (const LaidOutChar& c : layout.characters) {
        if (!c.isVisible) continue;
        const AtlasGlyph& g = font->Glyph(c.glyph, pixelsPerEm);
        if (!g.valid) continue;
        // Glyph offset and size are in ems, so the pixel size requested above does not move or
        // resize the quad.
        Vec2 bl = c.origin + g.offset * size, tr = bl + g.size * size;
        auto map = [&](Vec2 p) { return Vec2(toPixels * Vec4(p, 0, 1)); };
        // Corners run bottom-left, top-left, top-right, bottom-right; uvs must keep the same
        // order.
        std::array<Vec2, 4> corners{map(bl), map({bl.x, tr.y}), map(tr), map({tr.x, bl.y})};
        std::array<Vec2, 4> uvs{Vec2{g.uv.x, g.uv.y}, Vec2{g.uv.x, g.uv.YMax()}, Vec2{g.uv.XMax(), g.uv.YMax()},
                                Vec2{g.uv.XMax(), g.uv.y}};
        draw.AddQuad(font->Atlas(), corners, uvs, tint);
    }
}

}  // namespace kv
