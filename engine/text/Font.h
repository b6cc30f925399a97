// Font: a TrueType face (stb_truetype) with metrics for layout and a glyph atlas baked on demand.
//
// Metrics are in ems (1 = the font size): y up from the baseline. The atlas is an RGBA texture
// 1024 wide (white, coverage in alpha), made when the first glyph is drawn, so a font that is never
// drawn costs no picture. It starts 128 rows high and doubles its height, up to 1024, when its rows
// fill: a font drawn at a few sizes keeps a small picture (in the engine's memory and the GL's). A
// glyph is rasterised when first drawn at a bake size near the size it is drawn at (see kBakeSizes),
// so the atlas is sampled bilinearly without mipmaps: building mipmaps costs the software GL of the
// web view a long stall on first use and again on every glyph added, and one large bake minified
// without them would shimmer.
#pragma once

#include "engine/core/Asset.h"
#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kv {

class AssetCatalog;
class Texture;

struct GlyphMetrics {
    float advance = 0;          // ems
    Vec2 boxMin{0}, boxMax{0};  // the outline's box, ems, relative to the pen on the baseline
    bool empty = true;          // no outline (space)
};

// A baked glyph: where it lies in the atlas and where its picture goes relative to the pen.
struct AtlasGlyph {
    Rect uv;                  // 0..1 of the atlas, bottom-left origin
    Vec2 offset{0}, size{0};  // ems: the picture's bottom-left relative to the pen, and its size
    bool valid = false;       // false: nothing to draw (empty glyph or full atlas)
};

class Font : public Asset {
public:
    static constexpr const char* kKindName = "font";
    // Bake sizes, pixels per em: text drawn at p pixels per em uses the smallest bake of at least
    // p (the largest for bigger text), so it is never minified by more than a step.
    static constexpr int kBakeSizes[] = {12, 16, 24, 32, 48, 64, 96, 128};
    static constexpr int kLargestBake = 128;
    static constexpr int kAtlasSize = 1024;  // the atlas's width and its largest height
    static constexpr int kAtlasFirstHeight = 128;
    static int BakeSizeFor(float pixelsPerEm);

    Font();
    ~Font() override;

    // Takes a TTF/OTF file's bytes. Checks the table directory before stb_truetype sees the data,
    // so a broken or foreign file is refused with a reason rather than read out of bounds.
    bool Load(std::vector<uint8_t> bytes, std::string* error);
    bool Loaded() const { return loaded_; }

    float Ascent() const { return ascent_; }    // ems, positive
    float Descent() const { return descent_; }  // ems, negative
    float LineGap() const { return lineGap_; }
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }

    bool HasGlyph(uint32_t codepoint) const;
    // Metrics of the glyph that will stand for `codepoint` (see Resolve).
    GlyphMetrics Metrics(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;  // ems
    // The codepoint actually drawn: itself if the font has it, else a plain stand-in (’ -> ',
    // “ ” -> ", – — -> -, no-break space -> space), else '?'.
    uint32_t Resolve(uint32_t codepoint) const;

    // The glyph baked for text drawn at `pixelsPerEm`; bakes on first use (mutates the atlas).
    // When the atlas is full, another bake of the same glyph stands in if there is one.
    const AtlasGlyph& Glyph(uint32_t codepoint, float pixelsPerEm = kLargestBake);
    Texture* Atlas() const { return atlas_.get(); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Texture> atlas_;
    const AtlasGlyph& Bake(uint32_t codepoint, int bakePixels);
    // Makes the atlas `height` rows high, keeping the rows it has (the glyphs' uvs follow).
    void GrowAtlas(int height);
    std::vector<std::unique_ptr<Texture>> outgrown_;  // atlases replaced in frame outgrownFrame_
    uint64_t outgrownFrame_ = 0;
    std::map<std::pair<uint32_t, int>, AtlasGlyph> glyphs_;  // (codepoint, bake size)
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;                // atlas packing cursor (rows from the bottom)
    bool atlasFullReported_ = false;
    bool loaded_ = false;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
};

// Loader for files under fonts/: false and *error when the bytes are not a usable font. A font
// whose name the catalog already holds is kept as it is (the data carries one face twice).
bool LoadFont(const std::string& name, std::span<const uint8_t> ttf, AssetCatalog& catalog, std::string* error);

}  // namespace kv
