// Interface pictures: crosshairs, item slots, control icons, titles and logos, the loading screen's
// parts, the demon, glows, backgrounds, the access cards and the ending pictures.
#include <cmath>

#include "tools/artgen/ArtContext.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/Noise.h"

namespace kv::artgen {
namespace {

using namespace palette;

// Drawing is put off: this only appends a labelled job, and the picture is made when the job is
// called with a context that supplies the fonts and the output. The closure copies both name and
// make, because the strings and lambdas handed in by AddSpriteRecipes are gone by then. The
// "sprite " prefix belongs to the job's label alone; the picture is stored under the bare name.
void Spr(std::vector<Recipe>& r, const std::string& name, std::function<Image(ArtContext&)> make) {
    r.push_back({"sprite " + name, [name, make](ArtContext& ctx) { ctx.out.Sprite(name, make(ctx)); }});
}

// A word in the display face with the game's green split and glitch tearing.
Image GlitchWord(const Font& font, const std::string& text, float size, float tracking, std::uint64_t seed,
                 float tear) {
    // Both layers are set with the same text, size and tracking, so the letters coincide until the
    // tearing and the offset below pull them apart. Changing a measure in one call and not in the
    // other would break that.
    Image white = TextImage(font, text, size, kWhite, tracking, static_cast<int>(size * 0.2f));
    Image green = TextImage(font, text, size, kGreen.WithAlpha(0.8f), tracking, static_cast<int>(size * 0.2f));
    // The green layer gets 1.6 times the tear of the white one and its own seed, so coloured
    // slivers show beside the letters. With TitleLogo's tear of 22 that is 35.2 for green and 22
    // for white.
    GlitchSlices(green, seed, 5, tear * 1.6f);
    GlitchSlices(white, seed + 1, 3, tear);
    Image out(white.Width(), white.Height());
    // The green goes down first, shifted left by 4% and down by 1.5% of the size: 8 and 3 pixels
    // at size 200. The white must follow, or the green would cover the readable word.
    out.Draw(green, -size * 0.04f, size * 0.015f);
    // The glow is added to the white layer before it is laid over the green. Its radius grows with
    // the letters, 120 giving 7 + 1 = 8, and the + 1 keeps it from reaching zero at small sizes.
    AddGlow(white, kGreen, static_cast<int>(size * 0.06f) + 1, 0.5f);
    out.Draw(white, 0, 0);
    return out;
}

Image Crosshair(bool interact) {
    Image img(64, 64);
    if (interact) {
        // An open ring: what it aims at stays visible inside it.
        img.StrokeCircle(32, 32, 18, 2.5f, kWhite.WithAlpha(0.9f));
        // Four ticks a quarter turn apart, from radius 22 to 29, so they start clear of the ring
        // at 18 and end inside the 64 pixel square. For i = 1 the tick runs from about (32, 54) to
        // (32, 61).
        for (int i = 0; i < 4; ++i) {
            float a = static_cast<float>(i) * 1.5708f;
            img.Line(32 + std::cos(a) * 22, 32 + std::sin(a) * 22, 32 + std::cos(a) * 29, 32 + std::sin(a) * 29, 3,
                     kWhite);
        }
        AddGlow(img, kGreen, 3, 0.6f);
    } else {
        // The translucent black disc is wider than the white dot, 5 against 3.2, and leaves a dark
        // rim of 1.8 pixels that keeps the dot visible against bright surfaces.
        img.FillCircle(32, 32, 5, Color::Rgb(0, 0, 0, 0.45f));
        img.FillCircle(32, 32, 3.2f, kWhite.WithAlpha(0.9f));
    }
    return img;
}

// Item slot pictures: 128 x 128, the object lit from the top left on transparency.
Image ItemKey() {
    // Each part is laid down dark first and then in brass, narrower and shifted up or up and left,
    // so the dark that remains reads as the shaded lower edge. On the shaft brass covers rows 38
    // to 46 and dark shows on to 49.
    Image img(128, 128);
    Color brass = Color::Rgb(0.78f, 0.62f, 0.28f), dark = Color::Rgb(0.45f, 0.33f, 0.12f);
    img.StrokeCircle(38, 44, 20, 11, dark);
    img.StrokeCircle(37, 43, 20, 8, brass);
    img.FillRect(54, 39, 58, 10, dark, 3);
    img.FillRect(54, 38, 58, 8, brass, 3);
    img.FillRect(92, 46, 7, 16, brass);
    img.FillRect(103, 46, 7, 12, brass);
    img.FillRect(56, 39, 54, 2, Color::Rgb(1, 0.9f, 0.6f, 0.6f));
    return img;
}

// Handle, yellow band, shaft and tip all lie on the diagonal where x + y is 128, so moving one end
// point off it would bend the tool. The pale highlight sits on x + y = 124, towards the light, and
// is drawn before the band, which mostly covers it there.
Image ItemDriver() {
    Image img(128, 128);
    img.Line(22, 106, 58, 70, 20, Color::Rgb(0.75f, 0.12f, 0.08f));
    img.Line(24, 100, 54, 70, 5, Color::Rgb(1, 0.5f, 0.4f, 0.5f));
    img.Line(30, 98, 50, 78, 20, Color::Rgb(0.9f, 0.75f, 0.1f, 0.9f));
    img.Line(58, 70, 106, 22, 6, Color::Rgb(0.7f, 0.72f, 0.74f));
    img.Line(100, 28, 108, 20, 3, Color::Rgb(0.45f, 0.46f, 0.48f));
    return img;
}

Image ItemHandlight(const ArtFonts& fonts) {
    Image img(128, 128);
    img.FillRect(20, 50, 60, 26, Color::Rgb(0.16f, 0.17f, 0.18f), 6);
    img.FillPolygon({{78, 46}, {104, 36}, {104, 90}, {78, 80}}, Color::Rgb(0.24f, 0.25f, 0.27f));
    img.FillRect(102, 36, 6, 54, Color::Rgb(0.85f, 0.95f, 0.8f), 2);
    img.Glow(112, 63, 22, Color::Rgb(0.9f, 1, 0.8f, 0.7f));
    img.FillRect(40, 56, 12, 8, kGreen, 2);
    // Grip ribs at x 24, 27, 30, 33 and 36; the last ends at 37.5, short of the green switch that
    // starts at 40.
    for (int i = 0; i < 5; ++i) img.FillRect(24 + static_cast<float>(i) * 3, 52, 1.5f, 22, Color::Grey(0.3f));
    // The key that switches it, in the corner.
    img.FillRect(4, 88, 34, 34, Color::Rgb(0.1f, 0.1f, 0.1f, 0.85f), 6);
    img.StrokeRect(4, 88, 34, 34, 2, kWhite, 6);
    // The letter is centred on x 21, the middle of the 34 pixel cap that starts at 4. It is part
    // of the pixels, so the picture shows F whatever key the game listens to.
    fonts.uiBold.Draw(img, "F", 21, 114, 26, kWhite, Align::Center);
    return img;
}

Image ItemNecklace() {
    Image img(128, 128);
    Color leather = Color::Rgb(0.12f, 0.10f, 0.09f);
    img.StrokeCircle(64, 58, 38, 12, leather);
    img.StrokeCircle(64, 58, 38, 2, Color::Grey(0.3f));
    // Ten studs, 36 degrees apart, on the same radius of 38 as the band's centre line. Stud 0 is
    // at (102, 58) and stud 5 at about (26, 58); stopping before i = 10 avoids drawing the first
    // one twice.
    for (int i = 0; i < 10; ++i) {
        float a = static_cast<float>(i) / 10 * 6.283f;
        img.FillCircle(64 + std::cos(a) * 38, 58 + std::sin(a) * 38, 2.5f, Color::Grey(0.75f));
    }
    // The metal plate straddles the bottom of the band, whose centre line is at y 58 + 38 = 96.
    // The ring below it has radius 8 about y 112, so it hangs from the plate's lower edge at 104.
    img.FillRect(54, 92, 20, 12, Color::Grey(0.6f), 2);
    img.StrokeCircle(64, 112, 8, 3, Color::Grey(0.7f));
    img.FillCircle(64, 112, 3, kGreen);
    return img;
}

// The bent bar is a chain of strokes that share their end points, (30, 110), (92, 24) and (106,
// 20). A bend can only be moved by changing both strokes that meet there, or a gap opens.
Image ItemPipe() {
    Image img(128, 128);
    Color red = Color::Rgb(0.62f, 0.1f, 0.07f);
    img.Line(30, 110, 92, 24, 10, red);
    img.Line(92, 24, 106, 20, 10, red);
    img.Line(106, 20, 112, 30, 8, red);
    img.Line(30, 110, 20, 108, 9, red);
    img.Line(33, 104, 90, 26, 2.5f, Color::Rgb(1, 0.5f, 0.4f, 0.5f));
    return img;
}

// Painted from back to front: case, disc, two coloured glows for the sheen, then the hub, which
// stays neutral because it comes after the glows. The centre hole is not cut out but filled with
// the case colour, so the two colours have to change together.
Image ItemCd() {
    Image img(128, 128);
    img.FillRect(14, 14, 100, 100, Color::Rgb(0.08f, 0.05f, 0.09f), 4);
    img.FillCircle(64, 64, 44, Color::Rgb(0.70f, 0.72f, 0.78f));
    img.Glow(52, 50, 40, Color::Rgb(0.7f, 0.4f, 1, 0.5f));
    img.Glow(78, 80, 34, Color::Rgb(0.3f, 1, 0.6f, 0.5f));
    img.FillCircle(64, 64, 12, Color::Rgb(0.85f, 0.85f, 0.88f));
    img.FillCircle(64, 64, 5, Color::Rgb(0.08f, 0.05f, 0.09f));
    return img;
}

Image InvenFrame() {
    Image img(144, 144);
    img.FillRect(4, 4, 136, 136, Color::Rgb(0.03f, 0.04f, 0.035f, 0.62f), 10);
    img.StrokeRect(4, 4, 136, 136, 2, kWhite.WithAlpha(0.5f), 10);
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the side and the quotient picks top or bottom: i = 1 gives x 126, y
        // 4. Adding the 14 pixel length to 126 gives 140, the frame's right edge.
        float x = i % 2 ? 126 : 4, y = i / 2 ? 126 : 4;
        img.FillRect(x, y, 14, 3, kGreen);
        img.FillRect(x + (i % 2 ? 11 : 0), y, 3, 14, kGreen);
    }
    return img;
}

Image KeyCap(const ArtFonts& fonts, const std::string& label, int width) {
    Image img(width, 96);
    // The darker slab sits 4 pixels lower than the face and is drawn first. It reaches row 92
    // while the face ends at 86, and the strip between them looks like the cap's thickness. Both
    // leave a 4 pixel margin on each side, so a width of 96 gives a cap 88 wide.
    img.FillRect(4, 8, static_cast<float>(width) - 8, 84, Color::Rgb(0, 0, 0, 0.55f), 12);
    img.FillRect(4, 4, static_cast<float>(width) - 8, 82, Color::Rgb(0.12f, 0.13f, 0.13f, 0.92f), 12);
    img.StrokeRect(4, 4, static_cast<float>(width) - 8, 82, 3, kWhite, 12);
    // One size for every cap: the HUD shows the Tab cap at under half a pixel a texel in a
    // 1280 x 720 window, where its letters must stay 12 pixels or more.
    const float size = 46.0f;
    // Row 45 is the middle of the face, 4 + 82 / 2. Adding half the cap height turns that into a
    // baseline that centres capitals: a cap height of 32 would put it at 61. The text is not
    // shrunk to fit, so a longer label needs a larger width from the caller.
    fonts.uiBold.Draw(img, label, static_cast<float>(width) / 2, 45 + fonts.uiBold.CapHeight(size) / 2, size, kWhite,
                      Align::Center);
    return img;
}

Image Mouse(bool wheel) {
    Image img(96, 128);
    img.FillRect(14, 8, 68, 112, Color::Rgb(0.1f, 0.1f, 0.1f, 0.85f), 32);
    img.StrokeRect(14, 8, 68, 112, 4, kWhite, 32);
    img.Line(14, 56, 82, 56, 3, kWhite);
    img.Line(48, 8, 48, 56, 3, kWhite);
    if (wheel) {
        // The wheel is 12 wide about x 48, which hides the upper part of the button divider. The
        // arrow's tip at y 2 rises above the body, whose top is at 8.
        img.FillRect(42, 20, 12, 26, kGreen, 6);
        img.FillPolygon({{48, 2}, {40, 12}, {56, 12}}, kGreen);
    } else {
        // The left button is the overlap of two shapes: the larger of two signed distances is
        // negative only where both are. The point (30, 30) is inside the body and left of and
        // above the limits, so it is filled; at (60, 30) x - 46.5 is 13.5 and it stays clear. The
        // limits 46.5 and 54.5 are the near edges of the 3 pixel dividing lines centred on 48 and
        // 56.
        img.FillSdf(
            0, 0, 96, 128,
            [](float x, float y) {
                return std::max(SdRoundRect(x, y, 16, 10, 64, 108, 30), std::max(x - 46.5f, y - 54.5f));
            },
            [](float, float) { return kGreen; });
    }
    return img;
}

// Four 96 pixel caps on a grid of 100, with W straight above S. The last column ends at 202 + 96 =
// 298 and the lower row at 198, just inside the 300 x 200 picture.
Image Wasd(const ArtFonts& fonts) {
    Image img(300, 200);
    Image w = KeyCap(fonts, "W", 96), a = KeyCap(fonts, "A", 96), s = KeyCap(fonts, "S", 96),
          d = KeyCap(fonts, "D", 96);
    img.Draw(w, 102, 4);
    img.Draw(a, 2, 102);
    img.Draw(s, 102, 102);
    img.Draw(d, 202, 102);
    return img;
}

// The sprite keeps the scene's asset name ("KARVALEE ESCAPE"); the player reads the game's title.
Image TitleLogo(const ArtFonts& fonts) {
    Image word = GlitchWord(fonts.display, "KARVALE ESCAPE", 200, 10, 31, 22);
    // The tagline's size: the title shows this picture about 370 units high, two thirds of a
    // pixel per unit in a 1280 x 720 window, where its letters must stay 12 pixels or more.
    Image img(word.Width(), word.Height() + 58);
    // The canvas takes its width from the rendered word, and the rule and tagline are placed as
    // shares of that width, so they stay centred if the font changes.
    img.Draw(word, 0, 0);
    float w = static_cast<float>(img.Width());
    // The rule runs from 8% to 92% of the width and lies 10 rows above the word image's bottom
    // edge. It overlaps that image, so it has to be drawn after it.
    img.FillRect(w * 0.08f, static_cast<float>(word.Height()) - 10, w * 0.84f, 4, kGreen);
    fonts.ui.Draw(img, "A   N I G H T M A R E   W I T H   N O   M A P", w / 2, static_cast<float>(word.Height()) + 40,
                  34, kWhite.WithAlpha(0.75f), Align::Center);
    return img;
}

Image AlbumWord(const ArtFonts& fonts, const std::string& text, float size) {
    Image t = TextImage(fonts.display, text, size, kWhite, size * 0.12f, static_cast<int>(size * 0.25f));
    Image img(t.Width(), t.Height());
    // The shadow is a copy because the blur works in place and the sharp letters are still needed
    // on top. At size 180 the blur radius is 9 + 1 = 10. The copy is tinted green only when it is
    // drawn.
    Image shadow = t;
    shadow.BoxBlur(static_cast<int>(size * 0.05f) + 1, 2);
    img.Draw(shadow, 0, 0, 1, Color::Rgb(0.3f, 1, 0.3f, 0.5f));
    img.Draw(t, 0, 0);
    return img;
}

Image GroupLogo(const ArtFonts& fonts) {
    Image img(512, 512);
    img.StrokeCircle(256, 230, 170, 10, kWhite);
    img.StrokeCircle(256, 230, 150, 2, kWhite.WithAlpha(0.6f));
    // An eye: the group's mark.
    img.FillSdf(
        0, 0, 512, 512,
        [](float x, float y) {
            // The almond is the overlap of two discs of radius 150 whose centres lie 100 below and
            // 100 above y 230. At (256, 230) both distances are 100 - 150 = -50, so the eye opens
            // 50 pixels each way, enough for the iris of radius 44. The corners are about 112
            // pixels to either side.
            float d1 = std::hypot(x - 256, y - 330) - 150, d2 = std::hypot(x - 256, y - 130) - 150;
            return std::max(d1, d2);
        },
        [](float, float) { return kWhite; });
    img.FillCircle(256, 230, 44, Color::Rgb(0.02f, 0.02f, 0.02f));
    img.FillCircle(256, 230, 20, kGreen);
    // The glow comes before the lettering, so the mark shines and the group's name stays crisp.
    AddGlow(img, kGreen, 8, 0.4f);
    fonts.display.Draw(img, "V E L V E T   C O L L E C T I V E", 256, 470, 44, kWhite, Align::Center);
    return img;
}

Image LoadingWord(const ArtFonts& fonts) { return GlitchWord(fonts.display, "LOADING", 120, 12, 41, 10); }

// Frame and fill are separate pictures, so the bar can be shown partly full inside a fixed frame.
// The frame is 840 x 48 and the fill 800 x 24, which leaves 20 pixels at each end and 12 above and
// below when the fill is centred.
Image Gauge(bool frame) {
    if (frame) {
        Image img(840, 48);
        img.FillRect(2, 2, 836, 44, Color::Rgb(0.02f, 0.03f, 0.02f, 0.8f), 6);
        img.StrokeRect(2, 2, 836, 44, 2, kWhite.WithAlpha(0.6f), 6);
        // Nine marks at tenths of the frame's width, from x 84 to 756. Counting starts at 1 and
        // stops before 10, so none falls on the outline.
        for (int i = 1; i < 10; ++i) img.FillRect(static_cast<float>(i) * 84, 40, 2, 6, kWhite.WithAlpha(0.5f));
        return img;
    }
    Image img(800, 24);
    img.Shade([](float x, float y) {
        // Using x + y makes the stripes slant: 12 pixels at full strength, then 12 at 0.86. The
        // edge factor is 1 on the middle row and falls to 0.65 at the rim, which rounds the bar.
        float stripe = std::fmod(x + y, 24.0f) < 12 ? 1.0f : 0.86f;
        float edge = 1 - 0.35f * std::fabs(y - 12) / 12;
        return kGreen.Scaled(stripe * edge);
    });
    return img;
}

// The wing is a picture of its own with its root near the right edge, so it can be placed and
// moved apart from the body.
Image Devil(bool wing) {
    if (wing) {
        Image img(160, 200);
        img.FillPolygon({{150, 20}, {20, 60}, {4, 190}, {40, 150}, {70, 180}, {90, 130}, {120, 150}, {150, 60}},
                        Color::Rgb(0.06f, 0.05f, 0.06f));
        // The three ribs start from one point at the root and end at (30, 170), (65, 155) and
        // (100, 140), spreading like fingers across the membrane.
        for (int i = 0; i < 3; ++i)
            img.Line(150, 24, 30 + static_cast<float>(i) * 35, 170 - static_cast<float>(i) * 15, 3,
                     Color::Rgb(0.2f, 0.18f, 0.2f));
        img.Line(150, 20, 20, 60, 5, Color::Rgb(0.18f, 0.16f, 0.18f));
        return img;
    }
    Image img(320, 320);
    Color skin = Color::Rgb(0.07f, 0.06f, 0.07f);
    // The green halo is painted first so that the nearly black body stands out as a silhouette.
    // Horns and eyes are mirrored about x 160, so 112 pairs with 208 and 70 with 250; an edit to
    // one side needs its partner changed too.
    img.Glow(160, 170, 150, kGreen.WithAlpha(0.35f), 2.2f);
    img.FillPolygon({{112, 110}, {70, 20}, {130, 92}}, skin);  // horns
    img.FillPolygon({{208, 110}, {250, 20}, {190, 92}}, skin);
    img.FillEllipse(160, 150, 70, 82, skin);                                 // head
    img.FillPolygon({{100, 200}, {220, 200}, {270, 320}, {50, 320}}, skin);  // shoulders
    img.FillPolygon({{124, 138}, {152, 150}, {124, 156}}, kGreen);           // eyes
    img.FillPolygon({{196, 138}, {168, 150}, {196, 156}}, kGreen);
    img.Glow(136, 149, 26, kGreen.WithAlpha(0.8f));
    img.Glow(184, 149, 26, kGreen.WithAlpha(0.8f));
    std::vector<Vec2> grin;
    // The lower edge of the grin is half a sine wave from x 120 to 200, with each odd point lifted
    // 6 pixels to make teeth. Point 6 is at (160, 212), while its neighbours 5 and 7 are at about
    // y 205.
    for (int i = 0; i <= 12; ++i) {
        float t = static_cast<float>(i) / 12;
        grin.push_back({120 + t * 80, 190 + std::sin(t * 3.1416f) * 22 + (i % 2 ? -6.0f : 0.0f)});
    }
    // The outline ends on the right, so the upper corners are added right first, then left. In the
    // other order the polygon would cross itself.
    grin.push_back({200, 186});
    grin.push_back({120, 186});
    img.FillPolygon(grin, Color::Rgb(0.75f, 0.95f, 0.7f));
    return img;
}

Image CircleLight() {
    Image img(256, 256);
    // A radius of 128 from the centre just reaches the sides of the 256 pixel square.
    img.Glow(128, 128, 128, Color::Rgb(1, 1, 1, 1), 2.4f);
    return img;
}

Image PaperBackground() {
    Image img(600, 800);
    Noise n(71);
    img.Shade([&](float x, float y) {
        float b = n.Fbm(x / 180, y / 180, 4);
        // Brown blotches begin where the noise passes 0.55 and never take more than 60% of the
        // colour, so the paper tone always shows through.
        Color c = Lerp(kPaper, Color::Rgb(0.6f, 0.5f, 0.32f), SmoothStep(0.55f, 0.85f, b) * 0.6f);
        // Distance to the nearest border. The sheet is at 0.75 brightness on the border itself and
        // at full brightness from 40 pixels inwards.
        float edge = std::min(std::min(x, y), std::min(600 - x, 800 - y));
        return c.Scaled(0.75f + 0.25f * SmoothStep(0, 40, edge));
    });
    // Torn corner and a fold.
    img.FillPolygon({{540, 0}, {600, 0}, {600, 70}}, Color::Rgb(0, 0, 0, 0));
    // The corner is removed by writing alpha straight into the pixels above the line from (540, 0)
    // to (600, 70). At x 570 that line is at y 35, so rows 0 to 34 become clear.
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 600; ++x)
            if (x > 540 && static_cast<float>(y) < (static_cast<float>(x) - 540) * 70 / 60) img.At(x, y).a = 0;
    img.Line(0, 400, 600, 396, 2, Color::Rgb(0.4f, 0.35f, 0.25f, 0.35f));
    Posterize(img, 40);
    return img;
}

Image CardBackground() {
    Image img(900, 560);
    img.FillRect(0, 0, 900, 560, Color::Rgb(0.04f, 0.05f, 0.045f, 0.94f), 18);
    img.StrokeRect(6, 6, 888, 548, 2, kGreen.WithAlpha(0.6f), 14);
    // The scan lines come last, so they cross the border as well as the panel.
    ScanLines(img, 4, 0.25f);
    return img;
}

// Access cards: white plastic, a stripe in the card's own colour, the number large.
Image AccessCard(const ArtFonts& fonts, const std::string& number, int index) {
    // The colours go by the card's place in the list, not by the number printed on it: card "10"
    // is fifth, index 4, and gets the red stripe.
    const Color stripes[] = {Color::Rgb(0.1f, 0.6f, 0.2f),   Color::Rgb(0.2f, 0.35f, 0.8f),
                             Color::Rgb(0.8f, 0.5f, 0.1f),   Color::Rgb(0.6f, 0.15f, 0.6f),
                             Color::Rgb(0.75f, 0.12f, 0.1f), Color::Rgb(0.1f, 0.6f, 0.65f),
                             Color::Rgb(0.15f, 0.15f, 0.15f)};
    Image img(512, 324);
    img.FillRect(6, 10, 500, 310, Color::Rgb(0, 0, 0, 0.5f), 22);
    img.FillRect(4, 4, 500, 310, Color::Rgb(0.86f, 0.87f, 0.84f), 22);
    // The remainder lets an index above 6 start over at the first colour. The index must not be
    // negative, as that would read before the array.
    img.FillRect(4, 60, 500, 54, stripes[index % 7]);
    fonts.uiBold.Draw(img, "ACCESS CARD", 28, 98, 34, kWhite);
    // Right alignment at x 470 makes the numbers end at the same place however wide their digits
    // are.
    fonts.display.Draw(img, number, 470, 280, 150, Color::Rgb(0.1f, 0.1f, 0.1f), Align::Right);
    img.FillRect(32, 150, 70, 52, Color::Rgb(0.8f, 0.66f, 0.3f), 8);
    img.StrokeRect(32, 150, 70, 52, 2, Color::Rgb(0.5f, 0.4f, 0.15f), 8);
    img.Line(67, 150, 67, 202, 2, Color::Rgb(0.5f, 0.4f, 0.15f));
    img.Line(32, 176, 102, 176, 2, Color::Rgb(0.5f, 0.4f, 0.15f));
    fonts.ui.Draw(img, "LEVEL " + number + "  /  SUBLEVEL MAZE", 32, 290, 18, Color::Grey(0.3f));
    // The dirt is seeded from the card's number, so it does not depend on the card's place in the
    // list. It goes on last and so soils the print and the chip too.
    Grime(img, HashName(number.c_str()), 60, 0.12f, Color::Rgb(0.4f, 0.35f, 0.25f));
    return img;
}

// The backdrop bar beside an ending picture (drawn 2x): a band of light that spills from the
// picture's left edge and fades outwards over scanlines, with a bright seam where it meets the
// picture. Success: the pale green of the way out; failure: alarm red crossed by faint hazard
// stripes. The green one grows sideways, so nothing in it may depend on its width but the fade.
Image EndingBackdrop(bool success, int width, int height) {
    Image img(width, height);
    const Color light = success ? Color::Rgb(0.72f, 1.0f, 0.78f) : Color::Rgb(0.95f, 0.18f, 0.12f);
    const Color deep = success ? Color::Rgb(0.0f, 0.22f, 0.06f) : Color::Rgb(0.22f, 0.0f, 0.0f);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    img.Shade([&](float x, float y) {
        float t = x / w;                       // 0 at the outer edge, 1 at the picture
        float v = std::abs(y / h - 0.5f) * 2;  // 0 at mid-height, 1 at the ends
        // Cubing t keeps the band deep in colour for most of its width: halfway across it is only
        // 12.5% of the way to the light tone.
        Color c = Lerp(deep, light, t * t * t);
        // At the picture's edge alpha is 0.92 at mid-height and 0.92 x 0.55, about 0.51, at the
        // top and bottom. At the outer edge the first factor drops to 0.12.
        float alpha = (0.12f + 0.8f * std::pow(t, 1.6f)) * (1 - 0.45f * v * v);
        if (static_cast<int>(y) % 6 < 2) alpha *= 0.55f;                               // scanlines
        // These stripes depend on x, so they would shear if the picture were stretched sideways;
        // that is why the green bar is kept free of them.
        if (!success && static_cast<int>((x + y) / 28) % 2 == 0) c = c.Scaled(0.72f);  // hazard stripes
        return c.WithAlpha(Clamp01(alpha));
    });
    img.FillRect(w - 6, 0, 6, h, light.WithAlpha(0.95f));
    img.FillRect(w - 14, 0, 3, h, light.WithAlpha(0.45f));
    return img;
}

Image EndingPicture(bool success) {
    Image img(800, 450);
    Noise n(success ? 81u : 82u);
    img.Shade([&](float x, float y) {
        float fog = n.Fbm(x / 200, y / 120, 4);
        return Color::Rgb(0.03f, 0.035f, 0.03f).Scaled(0.7f + 0.8f * fog);
    });
    // A corridor in perspective towards a doorway.
    float cx = 400, cy = 215;
    // Walls and floor share the corners (310, 365) and (490, 365), so they meet without gaps. No
    // ceiling or end wall is painted; the fog stays visible there.
    img.FillPolygon({{0, 0}, {cx - 90, cy - 140}, {cx - 90, cy + 150}, {0, 450}}, Color::Rgb(0.07f, 0.075f, 0.07f));
    img.FillPolygon({{800, 0}, {cx + 90, cy - 140}, {cx + 90, cy + 150}, {800, 450}}, Color::Rgb(0.06f, 0.065f, 0.06f));
    img.FillPolygon({{0, 450}, {cx - 90, cy + 150}, {cx + 90, cy + 150}, {800, 450}}, Color::Rgb(0.1f, 0.1f, 0.09f));
    if (success) {
        img.FillRect(cx - 60, cy - 110, 120, 260, Color::Rgb(0.95f, 0.97f, 0.9f));
        // The glow follows the doorway so that it spills over the walls, and the figure follows
        // the glow so that it stays a dark silhouette. On the floor the beam widens from 120
        // pixels at the sill to 520 at the lower edge.
        img.Glow(cx, cy + 20, 330, Color::Rgb(1, 1, 0.95f, 0.8f), 1.6f);
        img.FillPolygon({{cx - 60, cy + 150}, {cx + 60, cy + 150}, {cx + 260, 450}, {cx - 260, 450}},
                        Color::Rgb(1, 1, 0.95f, 0.25f));
        // A figure walking into the light.
        img.FillEllipse(cx, cy + 30, 9, 11, Color::Rgb(0.05f, 0.05f, 0.05f));
        img.FillRect(cx - 13, cy + 42, 26, 60, Color::Rgb(0.05f, 0.05f, 0.05f), 8);
        // One leg is 50 long and the other 48, which suggests a step. Both end just above the sill
        // at y 365.
        img.FillRect(cx - 11, cy + 96, 9, 50, Color::Rgb(0.05f, 0.05f, 0.05f), 3);
        img.FillRect(cx + 3, cy + 96, 9, 48, Color::Rgb(0.05f, 0.05f, 0.05f), 3);
    } else {
        img.FillRect(cx - 60, cy - 110, 120, 260, Color::Rgb(0.005f, 0.01f, 0.005f));
        img.Glow(cx, cy + 20, 200, kGreen.WithAlpha(0.4f), 2);
        // The eyes mirror each other about cx with their points towards the middle, and their
        // glows are centred on the same pair.
        img.FillPolygon({{cx - 30, cy - 10}, {cx - 8, cy}, {cx - 30, cy + 6}}, kGreen);
        img.FillPolygon({{cx + 30, cy - 10}, {cx + 8, cy}, {cx + 30, cy + 6}}, kGreen);
        img.Glow(cx - 20, cy - 1, 22, kGreen.WithAlpha(0.9f));
        img.Glow(cx + 20, cy - 1, 22, kGreen.WithAlpha(0.9f));
        img.StrokeRect(cx - 60, cy - 110, 120, 260, 3, Color::Rgb(0.5f, 0.05f, 0.03f, 0.7f));
    }
    // The vignette comes last so that it darkens walls, doorway and figure together.
    Vignette(img, 0.8f);
    return img;
}

Image BackUi() {
    // Stretched over the whole screen, so it is small and smooth: fog lit from below in green.
    Image img(480, 270);
    Noise n(91);
    img.Shade([&](float x, float y) {
        float fog = n.Fbm(x / 120, y / 70, 4);
        Color c = Color::Rgb(0.035f, 0.04f, 0.037f).Scaled(0.6f + 0.9f * fog);
        // The green starts at row 120 and reaches its full 60% at the bottom; at row 195, halfway,
        // it is 30%.
        return Lerp(c, kDeepGreen, SmoothStep(120, 270, y) * 0.6f);
    });
    Vignette(img, 0.7f);
    return img;
}

Image FrameLights() {
    Image img(300, 380);
    // The outline is set in by 20 pixels, which gives the glow of radius 12 room to spread before
    // the picture ends.
    img.StrokeRect(20, 20, 260, 340, 6, kGreen, 8);
    AddGlow(img, kGreen, 12, 1.2f);
    return img;
}

Image GlitchLine() {
    Image img(64, 8, Color::Rgb(1, 1, 1));
    return img;
}

Image Heading(const ArtFonts& fonts) {
    // This has the mildest tearing of the GlitchWord pictures, 8 against 10 for the loading word
    // and 22 for the title.
    Image word = GlitchWord(fonts.display, "CHOOSE YOUR TEST SUBJECT", 110, 8, 51, 8);
    return word;
}

}  // namespace

// Nothing is drawn here; each call queues one job. The names are the keys the pictures are stored
// under, so renaming one changes what its users must ask for.
void AddSpriteRecipes(std::vector<Recipe>& r) {
    Spr(r, "default aim", [](ArtContext&) { return Crosshair(false); });
    Spr(r, "interact aim", [](ArtContext&) { return Crosshair(true); });
    Spr(r, "Item-key", [](ArtContext&) { return ItemKey(); });
    Spr(r, "driver", [](ArtContext&) { return ItemDriver(); });
    Spr(r, "Item-handlight", [](ArtContext& ctx) { return ItemHandlight(ctx.fonts); });
    Spr(r, "Item-necklace", [](ArtContext&) { return ItemNecklace(); });
    Spr(r, "Item-pipe", [](ArtContext&) { return ItemPipe(); });
    Spr(r, "Item-CD", [](ArtContext&) { return ItemCd(); });
    Spr(r, "Inven Frame", [](ArtContext&) { return InvenFrame(); });
    Spr(r, "Mouse Left", [](ArtContext&) { return Mouse(false); });
    Spr(r, "Mouse Wheel", [](ArtContext&) { return Mouse(true); });
    Spr(r, "Keys WASD", [](ArtContext& ctx) { return Wasd(ctx.fonts); });
    // The closure keeps only the pointer, which stays valid because string literals live as long
    // as the program.
    for (const char* key : {"W", "A", "S", "D", "E", "F"})
        Spr(r, std::string("Key ") + key, [key](ArtContext& ctx) { return KeyCap(ctx.fonts, key, 96); });
    // Tab gets a cap 150 wide because KeyCap sets every label at the same size.
    Spr(r, "Key Tab", [](ArtContext& ctx) { return KeyCap(ctx.fonts, "Tab", 150); });
    Spr(r, "Choose your test subject", [](ArtContext& ctx) { return Heading(ctx.fonts); });
    Spr(r, "KARVALEE ESCAPE", [](ArtContext& ctx) { return TitleLogo(ctx.fonts); });
    Spr(r, "VELVET", [](ArtContext& ctx) { return AlbumWord(ctx.fonts, "VELVET", 180); });
    Spr(r, "VELVET RADIANT", [](ArtContext& ctx) { return AlbumWord(ctx.fonts, "VELVET RADIANT", 160); });
    Spr(r, "LOGO", [](ArtContext& ctx) { return GroupLogo(ctx.fonts); });
    Spr(r, "LOADING", [](ArtContext& ctx) { return LoadingWord(ctx.fonts); });
    Spr(r, "Loading Dot", [](ArtContext&) {
        Image img(28, 28);
        // The clear margin of 4 pixels on every side keeps the square off the picture's border.
        img.FillRect(4, 4, 20, 20, kWhite);
        return img;
    });
    Spr(r, "Loading Gauge", [](ArtContext&) { return Gauge(false); });
    Spr(r, "Loading Frame", [](ArtContext&) { return Gauge(true); });
    Spr(r, "BACK UI", [](ArtContext&) { return BackUi(); });
    Spr(r, "Tutorial Devil", [](ArtContext&) { return Devil(false); });
    Spr(r, "Tutorial Devil Wing", [](ArtContext&) { return Devil(true); });
    Spr(r, "Circle Light", [](ArtContext&) { return CircleLight(); });
    Spr(r, "Frame Lights", [](ArtContext&) { return FrameLights(); });
    Spr(r, "Glitch Line", [](ArtContext&) { return GlitchLine(); });
    Spr(r, "Paper Background", [](ArtContext&) { return PaperBackground(); });
    Spr(r, "Card Background", [](ArtContext&) { return CardBackground(); });
    const char* cards[] = {"01", "04", "05", "07", "10", "23", "99"};
    // The bound has to match the number of cards. The index i goes along with the number because
    // AccessCard picks the stripe by it.
    for (int i = 0; i < 7; ++i) {
        std::string number = cards[i];
        Spr(r, "Card " + number, [number, i](ArtContext& ctx) { return AccessCard(ctx.fonts, number, i); });
    }
    Spr(r, "Ending A", [](ArtContext&) { return EndingPicture(true); });
    Spr(r, "Ending B", [](ArtContext&) { return EndingPicture(false); });
    // At two pixels a unit, a height of 900 is 450 units, the same figure as EndingPicture's
    // height. The widths become 155 and 203.
    Spr(r, "Ending A BG", [](ArtContext&) { return EndingBackdrop(true, 310, 900); });
    Spr(r, "Ending B BG", [](ArtContext&) { return EndingBackdrop(false, 406, 900); });
}

}  // namespace kv::artgen
