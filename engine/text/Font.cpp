/*
 * Reads a face's metrics in ems and packs its glyphs into a texture as they are asked for. Load
 * checks the file, hands it to stb_truetype and empties the atlas; until it succeeds, lookups give
 * defaults. Glyph chooses a bake size, Bake rasterises each codepoint and size once at the packing
 * cursor, and GrowAtlas swaps in a taller texture when the rows run out. Glyph uvs are fractions
 * of the current atlas, so growth rescales them all.
 */
#include "engine/text/Font.h"

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kv {

// info points into bytes rather than copying them, so bytes must stay unchanged for as long as
// info is used.
struct Font::Impl {
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    float emScale = 0;  // font units -> ems
};

namespace {

// The frame being made; 0 with no runtime (tools and tests drawing text on their own).
uint64_t CurrentFrame() { return Runtime::HasCurrent() ? Runtime::Current().FrameCount() : 0; }

// Font files are big-endian: 00 01 00 00 reads as 0x00010000. Each byte is widened first so that
// the top one is not shifted into an int's sign bit.
uint32_t ReadU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Checks the sfnt table directory at `offset`: every table inside the file, and the tables
// stb_truetype reads without checks present with their fixed-size headers whole.
bool CheckTables(std::span<const uint8_t> b, size_t offset, std::string& why) {
    if (b.size() < offset + 12) return why = "too short for a font header", false;
    uint32_t version = ReadU32(&b[offset]);
    if (version != 0x00010000u && version != 0x74727565u /*true*/ && version != 0x4F54544Fu /*OTTO*/)
        return why = "not a TrueType or OpenType font", false;
    size_t count = ReadU16(&b[offset + 4]);
    // A 12-byte header is followed by one 16-byte record per table: tag, checksum, offset and
    // length, four bytes each.
    if (count == 0 || b.size() < offset + 12 + count * 16) return why = "table directory cut off", false;
    struct Need {
        const char* tag;
        uint32_t minLength;
        bool found = false;
    };
    Need need[] = {{"cmap", 4}, {"head", 54}, {"hhea", 36}, {"hmtx", 4}, {"maxp", 6}};
    bool glyf = false, loca = false, cff = false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* rec = &b[offset + 12 + i * 16];
        // Held in 64 bits so the sum cannot wrap: in 32 bits, 0xFFFFFFF0 + 0x20 would become 0x10
        // and pass the check.
        uint64_t start = ReadU32(rec + 8), length = ReadU32(rec + 12);
        if (start + length > b.size())
            return why = "table " + std::string(reinterpret_cast<const char*>(rec), 4) + " runs past the end", false;
        for (Need& n : need)
            if (std::memcmp(rec, n.tag, 4) == 0) {
                if (length < n.minLength) return why = std::string("table ") + n.tag + " too short", false;
                n.found = true;
            }
        glyf |= std::memcmp(rec, "glyf", 4) == 0;
        loca |= std::memcmp(rec, "loca", 4) == 0;
        cff |= std::memcmp(rec, "CFF ", 4) == 0;
    }
    for (Need& n : need)
        if (!n.found) return why = std::string("no ") + n.tag + " table", false;
    // TrueType outlines need loca to find each glyph inside glyf, so both must be there; CFF
    // carries its own index.
    if (!(glyf && loca) && !cff) return why = "no glyph outlines", false;
    return true;
}

}  // namespace

Font::Font() : impl_(std::make_unique<Impl>()), atlas_(std::make_unique<Texture>()) {}
Font::~Font() = default;

bool Font::Load(std::vector<uint8_t> bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "font \"" + Name() + "\": " + why;
        loaded_ = false;
        return false;
    };
    if (bytes.empty()) return fail("empty file");
    if (bytes.size() > (1u << 30)) return fail("file too large");
    size_t offset = 0;
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "ttcf", 4) == 0) {
        if (ReadU32(&bytes[8]) == 0) return fail("empty font collection");
        offset = ReadU32(&bytes[12]);  // the first face
    }
    std::string why;
    if (!CheckTables(bytes, offset, why)) return fail(why);
    // Moved into place before stbtt_InitFont, because info keeps the pointer it is given.
    impl_->bytes = std::move(bytes);
    if (!stbtt_InitFont(&impl_->info, impl_->bytes.data(), static_cast<int>(offset)))
        return fail("the font's tables cannot be read");
    impl_->emScale = stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * impl_->emScale;
    descent_ = static_cast<float>(descent) * impl_->emScale;
    lineGap_ = static_cast<float>(gap) * impl_->emScale;
    // Implausible metrics are replaced as a set, giving a line height of 0.8 + 0.2 = 1 em. The
    // negated test also catches NaN, for which every comparison is false.
    if (!(ascent_ > 0) || ascent_ > 4 || descent_ < -4 || descent_ > 0) {
        ascent_ = 0.8f;
        descent_ = -0.2f;
        lineGap_ = 0;
    }

    atlas_->SetName(Name() + " atlas");
    atlas_->SetPixels(0, 0, {});  // made by the first glyph drawn
    atlas_->wrap = TextureWrap::Clamp;
    atlas_->filter = TextureFilter::Bilinear;
    // The stored uvs refer to the atlas just emptied, so they go with it. This ends the life of
    // references returned earlier by Glyph. The cursor starts at 1 to leave a clear texel along
    // the edges.
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    loaded_ = true;
    return true;
}

bool Font::HasGlyph(uint32_t codepoint) const {
    // Index 0 is the face's missing-glyph entry, so it counts as not having the codepoint.
    return loaded_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

uint32_t Font::Resolve(uint32_t codepoint) const {
    // Line breaks and tabs pass through unchanged, so that they do not turn into question marks.
    if (!loaded_ || HasGlyph(codepoint) || codepoint == '\n' || codepoint == '\r' || codepoint == '\t')
        return codepoint;
    uint32_t standIn = '?';
    switch (codepoint) {
        case 0x2018:
        case 0x2019:
        case 0x201B:
        case 0x2032: standIn = '\''; break;
        case 0x201C:
        case 0x201D:
        case 0x201E:
        case 0x2033: standIn = '"'; break;
        case 0x2010:
        case 0x2011:
        case 0x2012:
        case 0x2013:
        case 0x2014:
        case 0x2212: standIn = '-'; break;
        case 0x00A0:
        case 0x2002:
        case 0x2003:
        case 0x2009:
        case 0x200A: standIn = ' '; break;
        case 0x2026: standIn = '.'; break;
        default: break;
    }
    return HasGlyph(standIn) ? standIn : codepoint;
}

GlyphMetrics Font::Metrics(uint32_t codepoint) const {
    GlyphMetrics m;
    if (!loaded_) return m;
    int glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    m.advance = static_cast<float>(advance) * impl_->emScale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // For a glyph with no outline, such as a space, the box stays zero and empty stays true, while
    // the advance is still returned.
    if (!stbtt_IsGlyphEmpty(&impl_->info, glyph) && stbtt_GetGlyphBox(&impl_->info, glyph, &x0, &y0, &x1, &y1)) {
        m.empty = x1 <= x0 || y1 <= y0;
        m.boxMin = Vec2{static_cast<float>(x0), static_cast<float>(y0)} * impl_->emScale;
        m.boxMax = Vec2{static_cast<float>(x1), static_cast<float>(y1)} * impl_->emScale;
    }
    return m;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    if (!loaded_) return 0;
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
           impl_->emScale;
}

// The first size that is large enough wins, so kBakeSizes must stay in ascending order: 20 gives
// 24, 24.5 gives 32, and 200 falls through to 128.
int Font::BakeSizeFor(float pixelsPerEm) {
    for (int size : kBakeSizes)
        if (pixelsPerEm <= static_cast<float>(size)) return size;
    return kLargestBake;
}

const AtlasGlyph& Font::Glyph(uint32_t codepoint, float pixelsPerEm) {
    // Atlases replaced in an earlier frame are freed here, before this call can bake and add
    // another to the list.
    if (!outgrown_.empty() && CurrentFrame() != outgrownFrame_) outgrown_.clear();
    const int want = BakeSizeFor(pixelsPerEm);
    const AtlasGlyph& g = Bake(codepoint, want);
    if (g.valid || !atlasFullReported_) return g;
    // The atlas is full: the nearest other bake of this glyph, if any, drawn a little soft or coarse.
    const AtlasGlyph* best = &g;
    int bestDistance = 1 << 30;
    // Keys sort by codepoint and then size, so one codepoint's bakes lie together. Wanting 24 with
    // bakes at 16 and 32, both are 8 away and the strict comparison keeps 16, the first met.
    for (auto it = glyphs_.lower_bound({codepoint, 0}); it != glyphs_.end() && it->first.first == codepoint; ++it)
        if (it->second.valid && std::abs(it->first.second - want) < bestDistance) {
            best = &it->second;
            bestDistance = std::abs(it->first.second - want);
        }
    return *best;
}

const AtlasGlyph& Font::Bake(uint32_t codepoint, int bakePixels) {
    // The entry is made before anything can fail, so a glyph that is empty, too big or without
    // room is remembered as invalid and not tried again. Map entries do not move on insertion, so
    // the returned reference outlives later bakes, though GrowAtlas may change its uv.
    auto [it, inserted] = glyphs_.try_emplace({codepoint, bakePixels});
    AtlasGlyph& g = it->second;
    if (!inserted || !loaded_) return g;
    // One clear texel around the outline (and one between cells) is all bilinear sampling reaches.
    constexpr int pad = 1;
    const stbtt_fontinfo* info = &impl_->info;
    int glyph = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
    if (stbtt_IsGlyphEmpty(info, glyph)) return g;
    float scale = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(bakePixels));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // Caps an outline at 256 pixels a side, so that one glyph cannot use up most of the atlas.
    if (w <= 0 || h <= 0 || w > kAtlasSize / 4 || h > kAtlasSize / 4) return g;
    int cellW = w + 2 * pad, cellH = h + 2 * pad;
    // No room left in this row: start a new one above its tallest cell. rowHeight_ already
    // includes the gap between rows.
    if (penX_ + cellW >= kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_;
        rowHeight_ = 0;
    }
    if (penY_ + cellH >= kAtlasSize) {
        if (!atlasFullReported_) Log::Warning("[Font] " + Name() + ": glyph atlas full; later glyphs are not drawn");
        // Limits the warning to one and lets Glyph look for other bakes. The cursor stays usable,
        // so a lower glyph may still fit later.
        atlasFullReported_ = true;
        return g;
    }
    // With the cursor at 120 and a cell 20 high, 140 does not fit in 128 and the height becomes
    // 256. The check above keeps the top below 1024, so doubling stops there at the latest.
    int height = std::max(atlas_->Height(), kAtlasFirstHeight);
    while (penY_ + cellH >= height) height *= 2;
    // Must come before g.uv is set: growing rescales every stored glyph, this new one included,
    // and the uv below is already computed for the new height.
    if (atlas_->Width() != kAtlasSize || atlas_->Height() != height) GrowAtlas(height);
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
    stbtt_MakeGlyphBitmap(info, coverage.data(), w, h, w, scale, scale, glyph);
    std::vector<uint8_t> rgba(static_cast<size_t>(cellW) * cellH * 4, 0);
    // Clear texels are white too, so bilinear sampling at an edge fades the alpha without
    // darkening the colour.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            int cy = pad + (h - 1 - row);  // the bitmap is top row first, the atlas bottom row first
            rgba[(static_cast<size_t>(cy) * cellW + pad + col) * 4 + 3] = coverage[static_cast<size_t>(row) * w + col];
        }
    atlas_->WritePixels(penX_, penY_, cellW, cellH, rgba);
    const float invW = 1.0f / static_cast<float>(kAtlasSize), invH = 1.0f / static_cast<float>(height);
    g.uv = Rect{static_cast<float>(penX_) * invW, static_cast<float>(penY_) * invH, static_cast<float>(cellW) * invW,
                static_cast<float>(cellH) * invH};
    float em = 1.0f / static_cast<float>(bakePixels);
    // The bitmap box has y pointing down and ems have y up, so its bottom y1 changes sign. At 32
    // pixels per em, x0 = 2 and y1 = 5 give an offset of (1/32, -6/32), padding included.
    g.offset = Vec2{static_cast<float>(x0 - pad), static_cast<float>(-y1 - pad)} * em;
    g.size = Vec2{static_cast<float>(cellW), static_cast<float>(cellH)} * em;
    g.valid = true;
    // The extra texel separates neighbours: a cell 20 wide at 1 covers 1 to 20, and the next
    // starts at 22.
    penX_ += cellW + 1;
    rowHeight_ = std::max(rowHeight_, cellH + 1);
    return g;
}

// The height must exceed the current one, as Bake ensures, or there would be no room for the clear
// texel written after the kept rows.
void Font::GrowAtlas(int height) {
    // The rows kept, then white with no coverage above them, by doubling copies: the web build's
    // first frames run before its code is optimised, where a loop over millions of bytes would cost
    // tens of milliseconds.
    const int oldHeight = atlas_->Width() == kAtlasSize ? atlas_->Height() : 0;
    const size_t rowBytes = static_cast<size_t>(kAtlasSize) * 4;
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(height));
    const size_t kept = rowBytes * static_cast<size_t>(oldHeight);
    // Width is fixed and rows run bottom first, so the old rows are simply the start of the new
    // buffer and each texel keeps its position.
    if (kept) std::memcpy(pixels.data(), atlas_->Pixels().data(), kept);
    const uint8_t clear[4] = {255, 255, 255, 0};
    std::memcpy(pixels.data() + kept, clear, sizeof clear);
    const size_t rest = pixels.size() - kept;
    // Copies 4 bytes, then 8, then 16, each time from the part already filled, so source and
    // target never overlap. The minimum trims the last copy to what is left.
    for (size_t filled = sizeof clear; filled < rest; filled *= 2)
        std::memcpy(pixels.data() + kept + filled, pixels.data() + kept, std::min(filled, rest - filled));
    // With no rows yet, no glyph has been placed, so the texture can be filled as it is.
    if (!oldHeight) {
        atlas_->SetPixels(kAtlasSize, height, std::move(pixels));
        return;
    }
    // A new picture rather than the old one resized: quads made earlier in this frame still carry
    // the old uvs, so the old picture is kept for them until the frame is over.
    auto grown = std::make_unique<Texture>();
    grown->SetName(atlas_->Name());
    grown->wrap = atlas_->wrap;
    grown->filter = atlas_->filter;
    grown->SetPixels(kAtlasSize, height, std::move(pixels));
    outgrown_.push_back(std::move(atlas_));
    outgrownFrame_ = CurrentFrame();
    atlas_ = std::move(grown);
    // The glyphs keep their texels; their heights in uv shrink with the picture's.
    const float shrink = static_cast<float>(oldHeight) / static_cast<float>(height);
    for (auto& [key, glyph] : glyphs_) {
        glyph.uv.y *= shrink;
        glyph.uv.height *= shrink;
    }
}

bool LoadFont(const std::string& name, std::span<const uint8_t> ttf, AssetCatalog& catalog, std::string* error) {
    // Matched by name alone: the new bytes are neither checked nor compared.
    if (catalog.Find<Font>(name)) return true;
    auto font = std::make_unique<Font>();
    // Named before loading, since Load puts the name in its error texts and in the atlas's name.
    font->SetName(name);
    // On failure the font is freed on return and the catalog has not been touched.
    if (!font->Load(std::vector<uint8_t>(ttf.data(), ttf.data() + ttf.size()), error)) return false;
    catalog.Add(std::move(font));
    return true;
}

}  // namespace kv
