/*
 * Exercises the text code from font bytes to drawn quads: loading, UTF-8 decoding, layout in a
 * rect, 2D and world quads, and the glyph atlas as it bakes, fills and grows. The shared fixture
 * loads one installed font into a 20-unit style and skips its tests when the font is missing.
 * LayoutText places characters in units with y pointing up, and DrawTextLayout maps them to pixels
 * through a matrix and takes glyphs from the atlas. Glyph requests change the atlas, so in the
 * atlas tests the order of draws and requests is part of what is checked.
 */
#include "engine/core/SceneLoader.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/WorldText.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace kv {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A missing file gives an empty vector, which the tests read as "font not installed".
std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// gtest makes a new fixture object for each test, so each starts with a font that has baked
// nothing. The atlas tests depend on that. The style points at the font beside it and is valid
// only as long as the fixture.
class TextFixture : public ::testing::Test {
protected:
    void SetUp() override {
        bytes = ReadFile(kFontPath);
        // A skip in SetUp also keeps the test body from running, so the bodies can take a loaded
        // font for granted.
        if (bytes.empty()) GTEST_SKIP() << "font " << kFontPath << " is not installed";
        font.SetName("DejaVuSans");
        std::string error;
        ASSERT_TRUE(font.Load(bytes, &error)) << error;
        style.font = &font;
        style.fontSize = 20;
    }
    std::vector<uint8_t> bytes;
    Font font;
    TextStyle style;
};

TEST(FontLoad, RefusesBrokenFilesWithAReason) {
    std::vector<uint8_t> real = ReadFile(kFontPath);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"garbage", std::vector<uint8_t>(4096, 0xA5)},
        {"png header", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'}},
        {"sfnt header with no tables", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"collection with no fonts", {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // The two cut cases need the installed font; without it the other five still run. A cut file
    // begins like a good one but lacks data its directory points to, so recognising the header is
    // not enough to refuse it.
    if (!real.empty()) {
        cases.push_back({"cut after the table directory", std::vector<uint8_t>(real.begin(), real.begin() + 400)});
        cases.push_back({"cut in half", std::vector<uint8_t>(real.begin(), real.begin() + real.size() / 2)});
    }
    for (auto& c : cases) {
        // A fresh catalog for each case ties the lookup below to this load alone: a refused font
        // must leave nothing behind under its name, and the error has to say which font it was.
        AssetCatalog catalog;
        std::string error;
        EXPECT_FALSE(LoadFont("Broken", c.bytes, catalog, &error)) << c.what;
        EXPECT_NE(error.find("font \"Broken\""), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(catalog.Find<Font>("Broken"), nullptr) << c.what;
    }
}

// Each malformed byte becomes one U+FFFD and decoding resumes at the next byte, so good text after
// a bad byte survives. A sequence cut after two of its three bytes therefore gives two
// replacements, and an encoded surrogate gives three.
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(DecodeUtf8("I\xE2\x80\x99ve"), (std::vector<uint32_t>{'I', 0x2019, 'v', 'e'}));
    EXPECT_EQ(DecodeUtf8("\xED\x95\x9C"), (std::vector<uint32_t>{0xD55C}));       // a Hangul syllable
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80"), (std::vector<uint32_t>{0x1F600}));  // four bytes
    // The literal is split because b is a hex digit: written in one piece, the escape would
    // swallow it and no longer stand for the single byte FF.
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b"),
              (std::vector<uint32_t>{'a', 0xFFFD, 'b'}));
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));              // overlong '/'
    EXPECT_EQ(DecodeUtf8("\xE2\x80"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));              // cut short
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), (std::vector<uint32_t>{0xFFFD, 0xFFFD, 0xFFFD}));  // surrogate
    // The round trip covers encoded lengths of one, two, three and four bytes.
    for (uint32_t cp : {0x41u, 0xE9u, 0x2019u, 0xD55Cu, 0x1F600u})
        EXPECT_EQ(DecodeUtf8(EncodeUtf8(cp)), std::vector<uint32_t>{cp});
}

TEST_F(TextFixture, EveryCharacterIsListedWithItsVisibilityAndCorners) {
    TextLayout layout = LayoutText("AB C", style, Rect{0, 0, 500, 100});
    ASSERT_EQ(layout.characters.size(), 4u);
    std::vector<bool> visible;
    for (auto& c : layout.characters) visible.push_back(c.isVisible);
    EXPECT_EQ(visible, (std::vector<bool>{true, true, false, true})) << "a space is listed but not visible";
    // The loop includes the space at index 2: it too has a box of positive width and height,
    // although nothing is drawn for it.
    for (size_t i = 0; i < 4; ++i) {
        const auto& c = layout.characters[i];
        EXPECT_LT(c.bottomLeft.x, c.topRight.x) << i;
        EXPECT_LT(c.bottomLeft.y, c.topRight.y) << i;
        if (i) {
            EXPECT_GT(c.origin.x, layout.characters[i - 1].origin.x) << i;
        }
    }
    const auto& a = layout.characters[0];
    // Capital A in a 20-unit font is about 14.6 units tall and sits on the baseline.
    EXPECT_NEAR(a.bottomLeft.y, a.origin.y, 0.5f);
    EXPECT_NEAR(a.topRight.y - a.bottomLeft.y, 20 * 0.729f, 1.0f);
    EXPECT_NEAR(a.origin.y, 100 - font.Ascent() * 20, 1e-3f) << "top alignment: first baseline one ascent down";
}

TEST_F(TextFixture, LineBreaksAndWrappingMoveWholeWords) {
    TextLayout two = LayoutText("AB\nCD", style, Rect{0, 0, 500, 100});
    ASSERT_EQ(two.characters.size(), 5u);
    EXPECT_EQ(two.lineCount, 2);
    EXPECT_FALSE(two.characters[2].isVisible);
    EXPECT_EQ(two.characters[3].line, 1);
    EXPECT_FLOAT_EQ(two.characters[3].origin.x, 0);
    EXPECT_NEAR(two.characters[0].origin.y - two.characters[3].origin.y, font.LineHeight() * 20, 1e-3f);

    // "HELLO" is about 66 units wide at size 20: a 100-unit rect fits one word per line.
    TextLayout wrapped = LayoutText("HELLO WORLD AGAIN", style, Rect{0, 0, 100, 200});
    EXPECT_EQ(wrapped.lineCount, 3);
    EXPECT_EQ(wrapped.characters[6].line, 1);  // W
    EXPECT_FLOAT_EQ(wrapped.characters[6].origin.x, 0);
    EXPECT_EQ(wrapped.characters[5].line, 0) << "the breaking space stays at the end of its line";
    for (auto& c : wrapped.characters) EXPECT_LE(c.topRight.x, 100.5f);

    TextLayout oneWord = LayoutText("ABCDEFGHIJKLMNOP", style, Rect{0, 0, 50, 200});
    EXPECT_GT(oneWord.lineCount, 1) << "a word wider than the rect breaks inside";
    // The last member of the style, false, turns wrapping off, so the same text runs past the 100
    // units on one line.
    TextLayout noWrap = LayoutText(
        "HELLO WORLD AGAIN", TextStyle{style.font, 20, TextAlignH::Left, TextAlignV::Top, false}, Rect{0, 0, 100, 200});
    EXPECT_EQ(noWrap.lineCount, 1);
}

TEST_F(TextFixture, AlignmentPlacesTheBlockInsideTheRect) {
    const Rect rect{100, 50, 400, 200};
    // The expected left edges below are computed from this measured width, so they hold whatever
    // advances the font has.
    float width = LayoutText("Hi", style, rect).preferredSize.x;
    ASSERT_GT(width, 0);
    // The rect spans x 100 to 500 and y 50 to 250. Descent is negative, so a line is (ascent -
    // descent) * 20 high. The middle case puts half of that above y 150 and then goes down one
    // ascent. With an ascent of 0.9 and a descent of -0.2, the baselines would be 232 at the top,
    // 150 + 11 - 18 = 143 in the middle and 54 at the bottom.
    struct Case {
        TextAlignH h;
        TextAlignV v;
        float left;
        float baseline;
    } cases[] = {
        {TextAlignH::Left, TextAlignV::Top, 100, 250 - font.Ascent() * 20},
        {TextAlignH::Center, TextAlignV::Middle, 300 - width / 2,
         150 + (font.Ascent() - font.Descent()) * 10 - font.Ascent() * 20},
        {TextAlignH::Right, TextAlignV::Bottom, 500 - width, 50 - font.Descent() * 20},
    };
    for (const auto& c : cases) {
        TextStyle s = style;
        s.alignH = c.h;
        s.alignV = c.v;
        TextLayout layout = LayoutText("Hi", s, rect);
        EXPECT_NEAR(layout.characters[0].origin.x, c.left, 1e-3f) << static_cast<int>(c.h);
        EXPECT_NEAR(layout.characters[0].origin.y, c.baseline, 1e-3f) << static_cast<int>(c.v);
    }
}

TEST_F(TextFixture, TypographicApostropheAndMissingGlyphs) {
    // The apostrophe takes three bytes but counts as one character, hence four entries from six
    // bytes.
    TextLayout layout = LayoutText("I\xE2\x80\x99ve", style, Rect{0, 0, 500, 100});
    ASSERT_EQ(layout.characters.size(), 4u);
    EXPECT_EQ(layout.characters[1].codepoint, 0x2019u);
    EXPECT_EQ(layout.characters[1].glyph, 0x2019u) << "the font has its own right single quote";
    EXPECT_TRUE(layout.characters[1].isVisible);
    EXPECT_GT(layout.characters[1].bottomLeft.y, layout.characters[0].bottomLeft.y) << "it hangs high";
    // A codepoint without a glyph falls back to the question mark, so the gap shows in the text
    // instead of vanishing.
    EXPECT_EQ(font.Resolve(0xE123), static_cast<uint32_t>('?')) << "a private-use codepoint the font lacks";
}

TEST_F(TextFixture, DrawingEmitsOneGlyphQuadPerVisibleCharacter) {
    TextLayout layout = LayoutText("Go on!", style, Rect{0, 0, 500, 100});
    Draw2D draw;
    // The matrix only shifts by (10, 20), which is why the corner checks below add 10 to x and 20
    // to y.
    Mat4 toPixels = glm::translate(Mat4{1}, Vec3{10, 20, 0});
    DrawTextLayout(draw, layout, style, toPixels, Color{1, 1, 1, 0.5f});
    // Six characters give five quads, as the space emits none.
    ASSERT_EQ(draw.Quads().size(), 5u);
    for (const Quad2D& q : draw.Quads()) {
        EXPECT_EQ(q.texture, font.Atlas());
        EXPECT_FLOAT_EQ(q.color.a, 0.5f);
        EXPECT_LT(q.uvs[0].x, q.uvs[2].x);
    }
    // The glyph quad encloses the character's outline box (plus the atlas padding).
    const Quad2D& g = draw.Quads()[0];
    // Corner 0 is the lower left and corner 2 the upper right. The comparisons are one-sided
    // because the padding may push the quad beyond the outline but must not leave it inside.
    EXPECT_LE(g.corners[0].x, layout.characters[0].bottomLeft.x + 10 + 1e-3f);
    EXPECT_GE(g.corners[2].y, layout.characters[0].topRight.y + 20 - 1e-3f);
    // The atlas now holds coverage for the baked glyphs.
    int covered = 0;
    // Pixels are four bytes each with coverage in the last, so the scan starts at 3 and steps by
    // 4.
    for (size_t i = 3; i < font.Atlas()->Pixels().size(); i += 4) covered += font.Atlas()->Pixels()[i] > 128;
    EXPECT_GT(covered, 100);
}

TEST_F(TextFixture, GlyphsAreBakedNearTheSizeTheyAreDrawnAt) {
    EXPECT_EQ(font.Atlas()->Width(), 0) << "no atlas picture before a glyph is drawn";
    TextLayout layout = LayoutText("H", style, Rect{0, 0, 500, 100});
    // Drawn pixels per em -> the quad's pixel height over the height of its atlas cell: without
    // mipmaps a glyph must never be minified by more than one bake step (1.5), nor be drawn from a
    // bake far larger than needed.
    struct Case {
        float pixelsPerEm;
        float minRatio, maxRatio;
    };
    // A ratio under 1 shrinks the bake, and 0.66 is one step of 1.5 turned round. At 12 and 64 the
    // ratio is exactly 1, so these sizes have bakes of their own. At 5 the glyph may shrink
    // further, down to 0.2. At 300 it is enlarged: 300 / 128 = 2.34 lies inside the limits, as a
    // 128 pixel bake would give.
    const Case cases[] = {{5, 0.2f, 1}, {12, 1, 1},      {20, 0.66f, 1},   {40, 0.66f, 1},
                          {64, 1, 1},   {100, 0.66f, 1}, {300, 2.3f, 2.4f}};
    for (const Case& c : cases) {
        Draw2D draw;
        // The layout has 20 units per em, so a target of 40 pixels per em needs a scale of 2.
        Mat4 toPixels = glm::scale(Mat4{1}, Vec3{c.pixelsPerEm / style.fontSize, c.pixelsPerEm / style.fontSize, 1});
        DrawTextLayout(draw, layout, style, toPixels, Color{1, 1, 1, 1});
        ASSERT_EQ(draw.Quads().size(), 1u);
        const Quad2D& q = draw.Quads()[0];
        float drawnPixels = q.corners[1].y - q.corners[0].y;
        // uvs are fractions of the picture, so they are turned into pixels with the height read
        // after the draw, which may have made the atlas taller.
        float atlasPixels = (q.uvs[1].y - q.uvs[0].y) * static_cast<float>(font.Atlas()->Height());
        EXPECT_GE(drawnPixels / atlasPixels, c.minRatio - 1e-3f) << c.pixelsPerEm;
        EXPECT_LE(drawnPixels / atlasPixels, c.maxRatio + 1e-3f) << c.pixelsPerEm;
    }
    EXPECT_EQ(font.Atlas()->Width(), Font::kAtlasSize);
    EXPECT_EQ(font.Atlas()->filter, TextureFilter::Bilinear) << "the bakes stand in for mipmaps";
    // Space no glyph took is white without coverage, so a glyph's edge blends into nothing.
    const std::vector<uint8_t>& pixels = font.Atlas()->Pixels();
    // The samples are the first pixel, one just past the middle and the last. Each offset has to
    // be a multiple of 4 so that the four bytes copied belong to one pixel.
    for (size_t at : {size_t{0}, pixels.size() / 2 + 4, pixels.size() - 4})
        EXPECT_EQ(
            (std::vector<uint8_t>(pixels.begin() + static_cast<long>(at), pixels.begin() + static_cast<long>(at) + 4)),
            (std::vector<uint8_t>{255, 255, 255, 0}))
            << at;
}

TEST_F(TextFixture, AFullAtlasDrawsAnotherBakeOfTheGlyph) {
    // Large bakes of the Latin glyphs (none wider than the largest cell) until the atlas refuses one.
    uint32_t refused = 0;
    // Glyphs that the font lacks or that have no outline are passed over, as they would say
    // nothing about room in the atlas. Zero can mean "none refused yet" because the scan starts at
    // 0x21.
    for (uint32_t c = 0x21; c < 0x250 && !refused; ++c)
        if (font.HasGlyph(c) && !font.Metrics(c).empty && !font.Glyph(c, 128).valid) refused = c;
    ASSERT_NE(refused, 0u);
    // A small bake still finds room; asked for large again, the refused glyph is drawn from it.
    const AtlasGlyph& small = font.Glyph(refused, 12);
    ASSERT_TRUE(small.valid);
    const AtlasGlyph& large = font.Glyph(refused, 128);
    ASSERT_TRUE(large.valid) << "the 12 pixel bake stands in";
    // Equal heights show that the second request returned the small bake and did not find room for
    // a large one after all.
    EXPECT_FLOAT_EQ(large.size.y, small.size.y);
}

// The atlas starts low and doubles its height as its rows fill. A glyph baked before a growth
// finds its own picture under its uv rectangle after it, and a quad made before it (earlier in the
// same frame) still draws from the picture it was made for.
TEST_F(TextFixture, TheAtlasGrowsUnderTheGlyphsItHolds) {
    const AtlasGlyph& h = font.Glyph('H', 16);
    ASSERT_TRUE(h.valid);
    EXPECT_EQ(font.Atlas()->Width(), Font::kAtlasSize);
    EXPECT_EQ(font.Atlas()->Height(), Font::kAtlasFirstHeight) << "one small glyph, the smallest picture";
    // Copies the alpha bytes under a uv rectangle, so glyph pictures can be compared wherever they
    // lie in an atlas. The products are rounded because a uv times the size may fall just short of
    // a whole pixel. In an atlas 8 wide, the pixel at x 3, y 2 has its alpha at (2 * 8 + 3) * 4 +
    // 3 = 79.
    auto coverage = [](const Texture& atlas, Vec2 uvMin, Vec2 uvMax) {
        const int x0 = static_cast<int>(std::lround(uvMin.x * static_cast<float>(atlas.Width())));
        const int y0 = static_cast<int>(std::lround(uvMin.y * static_cast<float>(atlas.Height())));
        const int x1 = static_cast<int>(std::lround(uvMax.x * static_cast<float>(atlas.Width())));
        const int y1 = static_cast<int>(std::lround(uvMax.y * static_cast<float>(atlas.Height())));
        std::vector<uint8_t> alpha;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                alpha.push_back(atlas.Pixels()[(static_cast<size_t>(y) * atlas.Width() + x) * 4 + 3]);
        return alpha;
    };
    const std::vector<uint8_t> before = coverage(*font.Atlas(), {h.uv.x, h.uv.y}, {h.uv.XMax(), h.uv.YMax()});
    // Guards the comparisons below, which two blank or empty rectangles would also pass.
    ASSERT_GT(std::count_if(before.begin(), before.end(), [](uint8_t a) { return a > 128; }), 10);
    Draw2D draw;
    // The scale of 16 / 20 draws at 16 pixels per em, the size already baked above, so the quad
    // uses that same bake and its coverage can be compared with `before`.
    DrawTextLayout(draw, LayoutText("H", style, Rect{0, 0, 500, 100}), style,
                   glm::scale(Mat4{1}, Vec3{16 / style.fontSize, 16 / style.fontSize, 1}), Color{1, 1, 1, 1});
    ASSERT_EQ(draw.Quads().size(), 1u);

    for (uint32_t c = 'A'; c <= 'Z'; ++c) font.Glyph(c, 96);
    EXPECT_GT(font.Atlas()->Height(), Font::kAtlasFirstHeight) << "large bakes take more rows";
    EXPECT_LE(font.Atlas()->Height(), Font::kAtlasSize);
    // The entry is fetched again because uvs depend on the height of the atlas: when that doubles,
    // a v of 0.5 becomes 0.25 for the same row.
    const AtlasGlyph& after = font.Glyph('H', 16);
    EXPECT_EQ(coverage(*font.Atlas(), {after.uv.x, after.uv.y}, {after.uv.XMax(), after.uv.YMax()}), before);
    const Quad2D& early = draw.Quads()[0];
    ASSERT_NE(early.texture, font.Atlas()) << "the grown atlas is a new picture";
    // The old uvs fit only the picture they were made for; read against the taller atlas they
    // would cover other rows. Hence the quad has to keep its own texture.
    EXPECT_EQ(coverage(*early.texture, early.uvs[0], early.uvs[2]), before);
}

TEST(FontLoad, AFaceAlreadyInTheCatalogIsNotLoadedAgain) {
    std::vector<uint8_t> bytes = ReadFile(kFontPath);
    if (bytes.empty()) GTEST_SKIP() << "font " << kFontPath << " is not installed";
    AssetCatalog catalog;
    ASSERT_TRUE(LoadFont("Interface", bytes, catalog, nullptr));
    Font* first = catalog.Find<Font>("Interface");
    ASSERT_TRUE(LoadFont("Interface", bytes, catalog, nullptr));
    // The pointer must be the same, not merely a font of that name, since styles hold fonts by
    // pointer. The second call still reports success.
    EXPECT_EQ(catalog.Find<Font>("Interface"), first);
    EXPECT_EQ(catalog.All<Font>().size(), 1u);
}

TEST_F(TextFixture, WorldTextReportsCornersInLocalUnitsAndEmitsWorldQuads) {
    // Comes before the scene is loaded, because the provider has to know the type "WorldText" that
    // the scene names.
    RegisterTextComponents();
    HeadlessPlatform platform;
    Runtime runtime(&platform);
    AssetCatalog catalog;
    // The catalog takes ownership of what it is given, so the scene gets a second font loaded from
    // the same bytes instead of the fixture's member.
    auto owned = std::make_unique<Font>();
    owned->SetName("DejaVuSans");
    ASSERT_TRUE(owned->Load(bytes, nullptr));
    catalog.Add(std::move(owned));
    JsonSceneProvider provider(&catalog);
    provider.AddScene("S", R"({"name": "S", "objects": [
      {"name": "Speech", "position": [3, 6, -12], "scale": [2, 2, 2], "components": [
        {"type": "WorldText", "text": "AB C", "font": "DejaVuSans", "fontSize": 10, "rectSize": [20, 5]}]}
    ]})",
                      "S.json");
    runtime.SetSceneProvider(&provider);
    ASSERT_TRUE(runtime.LoadSceneNow("S"));
    auto* text = runtime.ActiveScene()->FindPath("Speech")->GetComponent<WorldText>();
    ASSERT_NE(text, nullptr);
    const TextLayout& layout = text->Layout();
    ASSERT_EQ(layout.characters.size(), 4u);
    const auto& a = layout.characters[0];
    EXPECT_NEAR(a.topRight.y - a.bottomLeft.y, 0.729f, 0.05f) << "font size 10 is one unit per em";
    float centreX = (layout.characters[0].bottomLeft.x + layout.characters[3].topRight.x) / 2;
    EXPECT_NEAR(centreX, 0, 0.05f) << "centred on the object";
    Vec3 world = text->GetTransform().TransformPoint(Vec3(a.Center(), 0));
    // The object stands at x 3 with scale 2, so a local centre of -0.5 would land at 3 - 1 = 2.
    // Layout values stay local and the transform is applied on top.
    EXPECT_NEAR(world.x, 3 + 2 * a.Center().x, 1e-4f);

    std::vector<WorldQuad> quads;
    text->EmitWorldQuads(quads);
    // Three quads for four characters, the space being left out. Their corners are already in
    // world space: flat text at local z 0 lies at the object's z, whatever the scale.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].texture, catalog.Find<Font>("DejaVuSans")->Atlas());
    EXPECT_NEAR(quads[0].corners[0].z, -12, 1e-4f);
    // The list holds enabled texts only: disabling takes this one out without destroying it.
    ASSERT_EQ(WorldQuadSource::All().size(), 1u);
    text->SetEnabled(false);
    EXPECT_TRUE(WorldQuadSource::All().empty());

    text->SetEnabled(true);
    // Also shows that the layout is renewed on a text change, so corners read earlier no longer
    // describe what is shown.
    text->SetText("AB");
    EXPECT_EQ(text->Layout().characters.size(), 2u) << "a new text is laid out again";
}

}  // namespace
}  // namespace kv
