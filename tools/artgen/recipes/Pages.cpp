// The pictures the desktop shell and its pages carry: the loading picture of the game page, the
// front page icon, the template logo and the bundle icons (PNG, ICNS with PNG entries, ICO with PNG
// entries).
#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/artgen/ArtContext.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/PngWriter.h"

namespace kv::artgen {
namespace {

// The emblem: a broken "K" in a 100 x 100 box. The same polygons feed the raster icons and the SVG,
// so the bundle icon and the page icon are one design.
struct Shape {
    std::vector<Vec2> points;
};
const std::vector<Shape>& EmblemShapes() {
    static const std::vector<Shape> shapes = {
        {{{24, 16}, {40, 16}, {40, 84}, {24, 84}}},  // stem
        {{{44, 47}, {68, 16}, {86, 16}, {56, 54}}},  // upper arm
        {{{50, 57}, {60, 51}, {88, 84}, {69, 84}}},  // lower arm
    };
    return shapes;
}
// Glitch bars across the emblem (x, y, w, h).
struct Bar {
    float x, y, w, h;
};
const std::vector<Bar>& EmblemBars() {
    static const std::vector<Bar> bars = {{8, 30, 34, 3}, {52, 62, 40, 2.5f}, {14, 74, 22, 2}};
    return bars;
}

Image DrawEmblem(int size) {
    float k = static_cast<float>(size) / 100.0f;
    Image img(size, size);
    // Rounded dark tile with a faint green bloom from below.
    img.FillRect(0, 0, static_cast<float>(size), static_cast<float>(size), palette::kInk, 18 * k);
    Image tile(size, size);
    tile.FillRect(0, 0, static_cast<float>(size), static_cast<float>(size), Color::Rgb(1, 1, 1), 18 * k);
    img.Glow(50 * k, 110 * k, 80 * k, palette::kGreen.WithAlpha(0.35f), 1.6f);
    // Keep the bloom inside the rounded tile.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) img.At(x, y).a *= tile.At(x, y).a;
    Image mark(size, size);
    for (const Shape& s : EmblemShapes()) {
        std::vector<Vec2> pts;
        for (Vec2 p : s.points) pts.push_back({p.x * k, p.y * k});
        mark.FillPolygon(pts, palette::kWhite);
    }
    AddGlow(mark, palette::kGreen, std::max(1, size / 40), 1.4f);
    img.Draw(mark, 0, 0);
    for (const Bar& b : EmblemBars()) img.FillRect(b.x * k, b.y * k, b.w * k, b.h * k, palette::kGreen);
    img.StrokeRect(1.5f * k, 1.5f * k, 97 * k, 97 * k, std::max(1.0f, 1.2f * k), palette::kGreen.WithAlpha(0.45f),
                   17 * k);
    return img;
}

std::string Fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

std::string EmblemSvg() {
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\" width=\"100\" height=\"100\">\n"
      << "  <defs>\n"
      << "    <radialGradient id=\"bloom\" cx=\"50%\" cy=\"110%\" r=\"80%\">\n"
      << "      <stop offset=\"0\" stop-color=\"#33ff29\" stop-opacity=\"0.35\"/>\n"
      << "      <stop offset=\"1\" stop-color=\"#33ff29\" stop-opacity=\"0\"/>\n"
      << "    </radialGradient>\n"
      << "  </defs>\n"
      << "  <rect width=\"100\" height=\"100\" rx=\"18\" fill=\"#0d0f0e\"/>\n"
      << "  <rect width=\"100\" height=\"100\" rx=\"18\" fill=\"url(#bloom)\"/>\n"
      << "  <g fill=\"#eff5ed\">\n";
    for (const Shape& shape : EmblemShapes()) {
        s << "    <polygon points=\"";
        for (std::size_t i = 0; i < shape.points.size(); ++i)
            s << (i ? " " : "") << Fmt(shape.points[i].x) << ',' << Fmt(shape.points[i].y);
        s << "\"/>\n";
    }
    s << "  </g>\n  <g fill=\"#33ff29\">\n";
    for (const Bar& b : EmblemBars())
        s << "    <rect x=\"" << Fmt(b.x) << "\" y=\"" << Fmt(b.y) << "\" width=\"" << Fmt(b.w) << "\" height=\""
          << Fmt(b.h) << "\"/>\n";
    s << "  </g>\n"
      << "  <rect x=\"1.5\" y=\"1.5\" width=\"97\" height=\"97\" rx=\"17\" fill=\"none\" stroke=\"#33ff29\" stroke-opacity=\"0.45\" stroke-width=\"1.2\"/>\n"
      << "</svg>\n";
    return s.str();
}

// The page template's wordmark: nothing requests it, so it only has to be a tidy, valid SVG.
std::string LogoSvg() {
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 360 100\" width=\"360\" height=\"100\">\n"
      << "  <rect width=\"360\" height=\"100\" fill=\"#0d0f0e\"/>\n"
      << "  <g transform=\"translate(6 6) scale(0.88)\">\n";
    for (const Shape& shape : EmblemShapes()) {
        s << "    <polygon fill=\"#eff5ed\" points=\"";
        for (std::size_t i = 0; i < shape.points.size(); ++i)
            s << (i ? " " : "") << Fmt(shape.points[i].x) << ',' << Fmt(shape.points[i].y);
        s << "\"/>\n";
    }
    s << "  </g>\n"
      << "  <text x=\"104\" y=\"60\" font-family=\"'Bebas Neue', 'Arial Narrow', sans-serif\" font-size=\"40\" "
         "letter-spacing=\"3\" fill=\"#eff5ed\">KARVALE <tspan fill=\"#33ff29\">ESCAPE</tspan></text>\n"
      << "  <rect x=\"104\" y=\"70\" width=\"220\" height=\"2\" fill=\"#33ff29\"/>\n"
      << "</svg>\n";
    return s.str();
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

void PutBE32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 3; i >= 0; --i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
void PutLE16(std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void PutLE32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

// ICNS: "icns" + total length, then entries of type + length (including the 8-byte header) + PNG.
std::vector<std::uint8_t> MakeIcns(const std::vector<std::pair<const char*, std::vector<std::uint8_t>>>& entries) {
    std::vector<std::uint8_t> body;
    for (const auto& [type, png] : entries) {
        body.insert(body.end(), type, type + 4);
        PutBE32(body, static_cast<std::uint32_t>(png.size() + 8));
        body.insert(body.end(), png.begin(), png.end());
    }
    std::vector<std::uint8_t> out = {'i', 'c', 'n', 's'};
    PutBE32(out, static_cast<std::uint32_t>(body.size() + 8));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// ICO: header, one 16-byte directory entry per image, then the PNG images (size 256 is written as 0).
std::vector<std::uint8_t> MakeIco(const std::vector<std::pair<int, std::vector<std::uint8_t>>>& images) {
    std::vector<std::uint8_t> out;
    PutLE16(out, 0);
    PutLE16(out, 1);
    PutLE16(out, static_cast<std::uint16_t>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const auto& [size, png] : images) {
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));
        out.push_back(0);  // palette size
        out.push_back(0);  // reserved
        PutLE16(out, 1);   // colour planes
        PutLE16(out, 32);  // bits per pixel
        PutLE32(out, static_cast<std::uint32_t>(png.size()));
        PutLE32(out, offset);
        offset += static_cast<std::uint32_t>(png.size());
    }
    for (const auto& image : images) out.insert(out.end(), image.second.begin(), image.second.end());
    return out;
}

void MakeIcons(ArtContext& ctx) {
    Image master = DrawEmblem(1024);
    auto png = [&](int size) { return EncodePng(master.Resized(size, size)); };
    ctx.out.Bytes(AssetKind::Icon, "32x32", "icons/32x32.png", png(32));
    ctx.out.Bytes(AssetKind::Icon, "128x128", "icons/128x128.png", png(128));
    ctx.out.Bytes(AssetKind::Icon, "128x128@2x", "icons/128x128@2x.png", png(256));
    ctx.out.Bytes(AssetKind::Icon, "icon.icns", "icons/icon.icns",
                  MakeIcns({{"ic11", png(32)}, {"ic12", png(64)}, {"ic07", png(128)}, {"ic08", png(256)}}));
    ctx.out.Bytes(AssetKind::Icon, "icon.ico", "icons/icon.ico",
                  MakeIco({{16, png(16)}, {32, png(32)}, {48, png(48)}, {256, png(256)}}));
}

// The "LOADING" word of the game: tall condensed capitals, torn by a few glitch slices, with three
// green dots and a thin gauge line, on black.
void MakeLoadingPage(ArtContext& ctx) {
    const int w = 1000, h = 320;
    Image img(w, h, Color::Rgb(0, 0, 0));
    img.Glow(500, 180, 420, palette::kDeepGreen.WithAlpha(0.9f), 1.5f);
    const Font& font = ctx.fonts.display;
    float size = 150;
    std::string word = "LOADING";
    float tracking = 14;
    float textW = font.Measure(word, size, tracking);
    float dotsW = 3 * 34;
    float x0 = (static_cast<float>(w) - textW - dotsW) * 0.5f;
    float baseline = 205;
    Image text(w, h);
    font.Draw(text, word, x0, baseline, size, palette::kWhite, Align::Left, tracking);
    // Chromatic split: a green ghost offset to the left under the white word.
    Image ghost(w, h);
    font.Draw(ghost, word, x0 - 6, baseline + 2, size, palette::kGreen.WithAlpha(0.85f), Align::Left, tracking);
    GlitchSlices(ghost, 11, 6, 28);
    GlitchSlices(text, 12, 4, 16);
    img.Draw(ghost, 0, 0);
    AddGlow(text, palette::kGreen, 10, 0.7f);
    img.Draw(text, 0, 0);
    for (int i = 0; i < 3; ++i) {
        float cx = x0 + textW + 24 + static_cast<float>(i) * 34;
        img.FillRect(cx, baseline - 20, 18, 20, i == 2 ? palette::kGreen : palette::kWhite);
    }
    // Gauge line with a lit head.
    img.FillRect(x0, baseline + 40, textW + dotsW, 4, Color::Grey(0.18f));
    img.FillRect(x0, baseline + 40, (textW + dotsW) * 0.62f, 4, palette::kGreen);
    img.Glow(x0 + (textW + dotsW) * 0.62f, baseline + 42, 26, palette::kGreen.WithAlpha(0.8f), 2);
    for (int i = 0; i < 5; ++i) {
        Rng rng(100 + static_cast<std::uint64_t>(i));
        img.FillRect(rng.Range(40, 900), rng.Range(30, 290), rng.Range(60, 260), rng.Range(1, 3),
                     palette::kGreen.WithAlpha(rng.Range(0.3f, 0.7f)));
    }
    ScanLines(img, 3, 0.18f);
    Vignette(img, 0.6f);
    ctx.out.Bytes(AssetKind::Page, "LOADING.png", "pages/LOADING.png", EncodePng(img));
}

}  // namespace

void AddPageRecipes(std::vector<Recipe>& recipes) {
    recipes.push_back({"page LOADING.png", MakeLoadingPage});
    recipes.push_back({"page svgs", [](ArtContext& ctx) {
                           ctx.out.Bytes(AssetKind::Page, "icon.svg", "pages/icon.svg", Bytes(EmblemSvg()));
                           ctx.out.Bytes(AssetKind::Page, "logo.svg", "pages/logo.svg", Bytes(LogoSvg()));
                       }});
    recipes.push_back({"bundle icons", MakeIcons});
}

}  // namespace kv::artgen
