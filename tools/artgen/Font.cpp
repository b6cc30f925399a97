#include "tools/artgen/Font.h"

#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace kv::artgen {

// Bytes that cannot start a sequence, and sequences cut off by the end of the text, each yield one
// '?' and decoding resumes at the next byte.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one to three
        // further bytes. For C3 A9 that leaves 3, and 3 << 6 | 0x29 gives U+00E9.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

Font::Font() : info(new stbtt_fontinfo{}) {}
Font::~Font() { delete info; }

bool Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font file " + path;
        return false;
    }
    // stb_truetype keeps a pointer into these bytes instead of copying them, so `data` must stay
    // unchanged while `info` is in use.
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info, data.data(), offset)) {
        error = "not a TrueType/OpenType font: " + path;
        return false;
    }
    loaded = true;
    return true;
}

float Font::Measure(const std::string& text, float size, float tracking) const {
    if (!loaded) return 0;
    float scale = stbtt_ScaleForPixelHeight(info, size);
    std::vector<char32_t> cps = DecodeUtf8(text);
    float x = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, static_cast<int>(cps[i]), &advance, &lsb);
        x += static_cast<float>(advance) * scale;
        if (i + 1 < cps.size()) {
            x += static_cast<float>(
                     stbtt_GetCodepointKernAdvance(info, static_cast<int>(cps[i]), static_cast<int>(cps[i + 1]))) *
                 scale;
            x += tracking;
        }
    }
    return x;
}

// Needs a loaded font, as does CapHeight; neither checks for it.
float Font::Ascent(float size) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    return static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(info, size);
}

float Font::CapHeight(float size) const {
    int x0, y0, x1, y1;
    // A face without an outline for H gets an estimate of 70% of the size.
    if (!stbtt_GetCodepointBox(info, 'H', &x0, &y0, &x1, &y1)) return size * 0.7f;
    return static_cast<float>(y1) * stbtt_ScaleForPixelHeight(info, size);
}

void Font::Draw(Image& target, const std::string& text, float x, float baselineY, float size, Color color, Align align,
                float tracking) const {
    if (!loaded) return;
    float width = Measure(text, size, tracking);
    if (align == Align::Center) x -= width * 0.5f;
    if (align == Align::Right) x -= width;
    float scale = stbtt_ScaleForPixelHeight(info, size);
    std::vector<char32_t> cps = DecodeUtf8(text);
    float penX = x;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        int cp = static_cast<int>(cps[i]);
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, cp, &advance, &lsb);
        float fx = penX - std::floor(penX), fy = baselineY - std::floor(baselineY);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // An empty glyph (a space) of a CFF face comes back from stb_truetype as a bitmap of
        // uninitialised bytes, which made output differ between runs: such glyphs are not drawn.
        bool empty = stbtt_IsGlyphEmpty(info, stbtt_FindGlyphIndex(info, cp)) != 0;
        unsigned char* bitmap =
            empty ? nullptr : stbtt_GetCodepointBitmapSubpixel(info, scale, scale, fx, fy, cp, &w, &h, &xoff, &yoff);
        if (bitmap) {
            int bx = static_cast<int>(std::floor(penX)) + xoff, by = static_cast<int>(std::floor(baselineY)) + yoff;
            for (int py = 0; py < h; ++py)
                for (int px = 0; px < w; ++px) {
                    unsigned char v = bitmap[py * w + px];
                    if (v) target.Blend(bx + px, by + py, color, static_cast<float>(v) / 255.0f);
                }
            stbtt_FreeBitmap(bitmap, nullptr);
        }
        penX += static_cast<float>(advance) * scale;
        if (i + 1 < cps.size()) {
            penX += static_cast<float>(stbtt_GetCodepointKernAdvance(info, cp, static_cast<int>(cps[i + 1]))) * scale;
            penX += tracking;
        }
    }
}

}  // namespace kv::artgen
