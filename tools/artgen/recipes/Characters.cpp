// The seven test subjects: a portrait, a highlighted portrait, a name plate and a selection frame
// each. The faces are drawn from a table of features, so each person differs in build, skin, hair,
// clothes and one distinguishing detail.
#include <cmath>
#include <cstdio>

#include "tools/artgen/ArtContext.h"
#include "tools/artgen/Look.h"

namespace kv::artgen {
namespace {

using namespace palette;

enum class Hair { Short, Long, Buzz, Receding, Bun, Messy, Ponytail };
enum class Extra { Stubble, Freckles, Glasses, Beard, Earrings, Scar, Beanie };

// One row of the feature table. Sizes are pixels on the 256 x 320 portrait, and `light` tints only
// the glow in the background, not the face.
struct Person {
    const char* name;
    Color skin, hair, shirt, light;
    Hair hairStyle;
    Extra extra;
    float faceW, faceH;  // half extents of the head
    float shoulders;     // half width
};

// The order matters: a person's index becomes the number on the selection frame, so Tavo is 01 and
// Brisa 07.
const Person kPeople[] = {
    {"Tavo", Color::Rgb(0.66f, 0.48f, 0.34f), Color::Rgb(0.07f, 0.06f, 0.05f), Color::Rgb(0.32f, 0.33f, 0.35f),
     Color::Rgb(0.9f, 0.6f, 0.3f), Hair::Short, Extra::Stubble, 50, 64, 100},
    {"Mirel", Color::Rgb(0.90f, 0.76f, 0.66f), Color::Rgb(0.62f, 0.20f, 0.08f), Color::Rgb(0.18f, 0.40f, 0.22f),
     Color::Rgb(0.5f, 0.8f, 0.5f), Hair::Long, Extra::Freckles, 44, 60, 84},
    {"Kest", Color::Rgb(0.36f, 0.24f, 0.17f), Color::Rgb(0.05f, 0.04f, 0.04f), Color::Rgb(0.80f, 0.42f, 0.10f),
     Color::Rgb(0.4f, 0.6f, 1.0f), Hair::Buzz, Extra::Glasses, 48, 62, 104},
    {"Oren", Color::Rgb(0.82f, 0.66f, 0.56f), Color::Rgb(0.62f, 0.62f, 0.60f), Color::Rgb(0.36f, 0.25f, 0.16f),
     Color::Rgb(1.0f, 0.85f, 0.6f), Hair::Receding, Extra::Beard, 52, 66, 108},
    {"Dalvi", Color::Rgb(0.55f, 0.38f, 0.26f), Color::Rgb(0.04f, 0.03f, 0.03f), Color::Rgb(0.16f, 0.26f, 0.55f),
     Color::Rgb(0.8f, 0.4f, 0.8f), Hair::Bun, Extra::Earrings, 43, 60, 82},
    {"Pell", Color::Rgb(0.94f, 0.80f, 0.70f), Color::Rgb(0.86f, 0.72f, 0.38f), Color::Rgb(0.58f, 0.10f, 0.08f),
     Color::Rgb(0.6f, 1.0f, 0.6f), Hair::Messy, Extra::Scar, 45, 58, 92},
    {"Brisa", Color::Rgb(0.74f, 0.56f, 0.40f), Color::Rgb(0.20f, 0.12f, 0.08f), Color::Rgb(0.40f, 0.20f, 0.45f),
     Color::Rgb(1.0f, 0.5f, 0.4f), Hair::Ponytail, Extra::Beanie, 44, 60, 86},
};

constexpr int kW = 256, kH = 320;

// Paints from back to front, so each shape hides what came before it: hair behind the head, body,
// head, face, hair on top, then the distinguishing extra and the collar. `lit` changes only the
// lamp colour and the grading at the end; both versions share the same drawing and line up
// exactly.
Image Portrait(const Person& p, bool lit) {
    Image img(kW, kH);
    img.VerticalGradient(Color::Rgb(0.05f, 0.055f, 0.05f), Color::Rgb(0.015f, 0.02f, 0.015f));
    // The light sits at the upper left, which is why the face is shaded on its right side further
    // down.
    img.Glow(60, 80, 220, p.light.WithAlpha(0.18f), 1.5f);
    float cx = 128, cy = 138;
    Color skinShade = p.skin.Scaled(0.72f);
    // Long hair falls behind the shoulders.
    if (p.hairStyle == Hair::Long) img.FillRect(cx - p.faceW - 14, cy - 40, (p.faceW + 14) * 2, 150, p.hair, 30);
    // Drawn before the head, which then covers its inner edge: for Brisa it starts at x 162 while
    // the head reaches 172.
    if (p.hairStyle == Hair::Ponytail) img.FillEllipse(cx + p.faceW + 6, cy + 10, 16, 50, p.hair);
    if (p.hairStyle == Hair::Bun) img.FillCircle(cx, cy - p.faceH - 14, 26, p.hair);
    // Shoulders and neck.
    img.FillPolygon({{cx - p.shoulders, kH},
                     {cx - p.shoulders + 18, cy + 96},
                     {cx + p.shoulders - 18, cy + 96},
                     {cx + p.shoulders, kH}},
                    p.shirt);
    // The neck overlaps both neighbours to leave no gap: it runs from y 178 to 242, while the
    // shirt starts at 234 and the head drawn later covers the top.
    img.FillRect(cx - 18, cy + 40, 36, 64, skinShade, 8);
    img.FillPolygon({{cx - 24, cy + 96}, {cx, cy + 122}, {cx + 24, cy + 96}}, skinShade.Scaled(0.9f));
    // Head, ears, the shadow side away from the light.
    img.FillEllipse(cx - p.faceW + 2, cy + 4, 9, 15, skinShade);
    img.FillEllipse(cx + p.faceW - 2, cy + 4, 9, 15, skinShade);
    img.FillEllipse(cx, cy, p.faceW, p.faceH, p.skin);
    // Shapes given as distance functions are negative inside, so taking the max of two intersects
    // them. Here that is the head ellipse and everything right of cx + 0.35 faceW, x 145.5 for
    // Tavo. Multiplying by faceW turns the ellipse's relative distance into roughly pixels.
    img.FillSdf(
        0, 0, kW, kH,
        [&](float x, float y) {
            float dx = (x - cx) / p.faceW, dy = (y - cy) / p.faceH;
            return std::max((std::sqrt(dx * dx + dy * dy) - 1) * p.faceW, cx + p.faceW * 0.35f - x);
        },
        [&](float, float) { return Color::Rgb(0, 0, 0, 0.22f); });
    // Eyes, brows, nose, mouth.
    float eyeY = cy - 6, eyeDx = p.faceW * 0.42f;
    // s is -1 for the left eye and 1 for the right. The iris and pupil are shifted one pixel right
    // in both, so the gaze stays parallel instead of crossing.
    for (int s = -1; s <= 1; s += 2) {
        float ex = cx + static_cast<float>(s) * eyeDx;
        img.FillEllipse(ex, eyeY, 9, 5, Color::Rgb(0.88f, 0.86f, 0.82f));
        img.FillCircle(ex + 1, eyeY, 4.2f, Color::Rgb(0.25f, 0.18f, 0.1f));
        img.FillCircle(ex + 1, eyeY, 2, Color::Rgb(0.02f, 0.02f, 0.02f));
        // The brows are deliberately uneven: the left one runs from 12 to 11 pixels above the eye,
        // the right one stays level at 13.
        img.Line(ex - 10, eyeY - 12 - (s > 0 ? 1.0f : 0.0f), ex + 10, eyeY - 13 + (s < 0 ? 2.0f : 0.0f), 3.2f,
                 p.hair.Scaled(0.8f));
        img.Line(ex - 8, eyeY + 7, ex + 8, eyeY + 7, 1, skinShade.WithAlpha(0.6f));  // tired eyes
    }
    img.Line(cx + 2, cy + 2, cx + 6, cy + 22, 2.5f, skinShade);
    img.Line(cx - 5, cy + 24, cx + 7, cy + 24, 2, skinShade);
    img.Line(cx - 13, cy + 38, cx + 13, cy + 37, 3, Color::Rgb(0.45f, 0.22f, 0.2f));
    // Hair on top.
    switch (p.hairStyle) {
        // An ellipse slightly larger than the head, cut off by a wavy hairline. For Tavo the cut
        // lies around y 109 and the sine moves it up to 8 pixels either way.
        case Hair::Short:
            img.FillSdf(
                0, 0, kW, kH,
                [&](float x, float y) {
                    float dx = (x - cx) / (p.faceW + 4), dy = (y - (cy - 10)) / (p.faceH + 2);
                    return std::max((std::sqrt(dx * dx + dy * dy) - 1) * p.faceW,
                                    y - (cy - p.faceH * 0.45f) + 8 * std::sin(x * 0.2f));
                },
                [&](float, float) { return p.hair; });
            break;
        // These three styles share a parted fringe. The cut is highest at the parting, x 120, and
        // drops 0.3 pixels for each pixel away from it: for Mirel it is at y 108 on the parting
        // and at 120 forty pixels to the side.
        case Hair::Long:
        case Hair::Ponytail:
        case Hair::Bun:
            img.FillSdf(
                0, 0, kW, kH,
                [&](float x, float y) {
                    float dx = (x - cx) / (p.faceW + 6), dy = (y - (cy - 8)) / (p.faceH + 4);
                    float part = std::fabs(x - (cx - 8)) * 0.5f;
                    return std::max((std::sqrt(dx * dx + dy * dy) - 1) * p.faceW,
                                    y - (cy - p.faceH * 0.5f) - part * 0.6f);
                },
                [&](float, float) { return p.hair; });
            if (p.hairStyle == Hair::Long) {
                // Side strands go over the finished head, covering most of the ears, and join the
                // hair already drawn behind it.
                img.FillRect(cx - p.faceW - 8, cy - 30, 16, 120, p.hair, 8);
                img.FillRect(cx + p.faceW - 8, cy - 30, 16, 120, p.hair, 8);
            }
            break;
        // Only one pixel larger than the head and slightly transparent, so the skin shows through
        // as cropped hair.
        case Hair::Buzz:
            img.FillSdf(
                0, 0, kW, kH,
                [&](float x, float y) {
                    float dx = (x - cx) / (p.faceW + 1), dy = (y - (cy - 4)) / (p.faceH + 1);
                    return std::max((std::sqrt(dx * dx + dy * dy) - 1) * p.faceW, y - (cy - p.faceH * 0.55f));
                },
                [&](float, float) { return p.hair.WithAlpha(0.85f); });
            break;
        // Hair remains only at the temples; three faint lines crease the bare forehead.
        case Hair::Receding:
            img.FillEllipse(cx - p.faceW + 6, cy - 30, 10, 26, p.hair);
            img.FillEllipse(cx + p.faceW - 6, cy - 30, 10, 26, p.hair);
            for (int i = 0; i < 3; ++i)
                img.Line(cx - 30, cy - 42 + static_cast<float>(i) * 8, cx + 30, cy - 44 + static_cast<float>(i) * 8,
                         1.2f, skinShade.WithAlpha(0.7f));
            break;
        case Hair::Messy:
            // Nine overlapping tufts follow an arc from left to right. At i = 4 the angle is a
            // quarter turn, which puts the tuft at the crown, centred on y 68 for Pell.
            for (int i = 0; i < 9; ++i) {
                float a = 3.14159f * (0.05f + 0.9f * static_cast<float>(i) / 8);
                float hx = cx - std::cos(a) * (p.faceW + 2), hy = cy - 20 - std::sin(a) * (p.faceH - 8);
                img.FillEllipse(hx, hy, 18, 13, p.hair);
            }
            // Fills the area under the arc so that no scalp shows between the tufts.
            img.FillEllipse(cx, cy - p.faceH + 12, p.faceW * 0.9f, 18, p.hair);
            break;
    }
    // Extras come after the hair because some must cover it, as the beanie does, or lie over the
    // eyes, as the glasses do.
    switch (p.extra) {
        case Extra::Stubble:
            // The head ellipse again, kept only below cy + 16. The low alpha lets the mouth, drawn
            // earlier, show through.
            img.FillSdf(
                0, 0, kW, kH,
                [&](float x, float y) {
                    float dx = (x - cx) / p.faceW, dy = (y - cy) / p.faceH;
                    return std::max((std::sqrt(dx * dx + dy * dy) - 1) * p.faceW, cy + 16 - y);
                },
                [&](float, float) { return p.hair.WithAlpha(0.35f); });
            break;
        case Extra::Freckles:
            // The remainders scatter the dots without a random generator, so they are the same in
            // every run: i = 1 gives cx + 13, cy + 9 and i = 2 gives cx + 2, cy + 10.
            for (int i = 0; i < 14; ++i)
                img.FillCircle(cx - 24 + static_cast<float>((i * 37) % 48), cy + 8 + static_cast<float>((i * 13) % 12),
                               1.3f, Color::Rgb(0.6f, 0.35f, 0.2f, 0.8f));
            break;
        case Extra::Glasses:
            for (int s = -1; s <= 1; s += 2)
                img.StrokeRect(cx + static_cast<float>(s) * eyeDx - 14, eyeY - 10, 28, 20, 3,
                               Color::Rgb(0.1f, 0.1f, 0.1f), 4);
            // The bridge joins the inner edges of the lenses, about 12 pixels apart on Kest.
            img.Line(cx - eyeDx + 14, eyeY - 2, cx + eyeDx - 14, eyeY - 2, 3, Color::Rgb(0.1f, 0.1f, 0.1f));
            break;
        case Extra::Beard:
            img.FillSdf(
                0, 0, kW, kH,
                [&](float x, float y) {
                    float dx = (x - cx) / (p.faceW + 2), dy = (y - (cy + 6)) / (p.faceH + 8);
                    return std::max((std::sqrt(dx * dx + dy * dy) - 1) * p.faceW, cy + 20 - y);
                },
                [&](float, float) { return p.hair; });
            // The opaque beard has covered the mouth, so it is drawn again, two pixels higher.
            img.Line(cx - 13, cy + 36, cx + 13, cy + 35, 3, Color::Rgb(0.35f, 0.18f, 0.16f));
            break;
        case Extra::Earrings:
            img.FillCircle(cx - p.faceW + 2, cy + 24, 4, Color::Rgb(0.9f, 0.8f, 0.3f));
            img.FillCircle(cx + p.faceW - 2, cy + 24, 4, Color::Rgb(0.9f, 0.8f, 0.3f));
            break;
        case Extra::Scar:
            img.Line(cx - eyeDx - 6, eyeY - 20, cx - eyeDx + 8, eyeY + 22, 3, Color::Rgb(0.65f, 0.3f, 0.28f));
            img.FillRect(cx + 14, cy - 40, 22, 9, Color::Rgb(0.92f, 0.9f, 0.84f), 2);  // plaster
            break;
        case Extra::Beanie:
            img.FillSdf(
                0, 0, kW, kH,
                [&](float x, float y) {
                    float dx = (x - cx) / (p.faceW + 8), dy = (y - (cy - 18)) / (p.faceH + 4);
                    return std::max((std::sqrt(dx * dx + dy * dy) - 1) * p.faceW, y - (cy - p.faceH * 0.5f));
                },
                [&](float, float) { return Color::Rgb(0.55f, 0.55f, 0.15f); });
            // The brim straddles the cap's lower cut and hides it: for Brisa the cut is at y 108
            // and the brim spans 96 to 110.
            img.FillRect(cx - p.faceW - 8, cy - p.faceH * 0.5f - 12, (p.faceW + 8) * 2, 14,
                         Color::Rgb(0.45f, 0.45f, 0.12f), 5);
            break;
    }
    // A collar on every subject: they are all prisoners here.
    img.FillRect(cx - 22, cy + 72, 44, 10, Color::Rgb(0.1f, 0.1f, 0.1f), 3);
    img.FillCircle(cx, cy + 82, 4, lit ? kGreen : Color::Rgb(0.2f, 0.4f, 0.2f));
    if (lit) {
        // Highlighted: brighter, green rim light and the collar lamp glowing.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) img.At(x, y) = img.At(x, y).Scaled(1.15f);
        // The glows follow the brightening pass so that they are not scaled by it as well.
        img.Glow(cx, cy + 82, 40, kGreen.WithAlpha(0.6f));
        // Centred on the right edge, so only its left half falls inside the picture and reads as
        // light from the side.
        img.Glow(kW, cy, 200, kGreen.WithAlpha(0.22f), 2);
    } else {
        // Unselected: drained of colour and dimmer.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                Color& c = img.At(x, y);
                // Weighted brightness, with green counting most. A colour of 0.8, 0.4, 0.2 gives
                // 0.498; its red then moves 65% of the way there, to about 0.604, and is dimmed to
                // about 0.435.
                float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
                c = Lerp(c, Color::Grey(l, c.a), 0.65f).Scaled(0.72f);
            }
    }
    // The vignette adds smooth shades of its own, so rounding to 48 levels has to come last to
    // flatten those too.
    Vignette(img, 0.5f);
    Posterize(img, 48);
    return img;
}

Image NamePlate(const ArtFonts& fonts, const Person& p) {
    // White text: the scene tints the plate light green.
    Image img(360, 84);
    img.FillRect(0, 10, 360, 64, Color::Rgb(1, 1, 1, 0.12f), 6);
    fonts.display.Draw(img, p.name, 180, 64, 56, kWhite, Align::Center, 8);
    img.FillRect(40, 72, 280, 3, kWhite);
    return img;
}

// The frame is 24 pixels larger than a portrait in both directions, and its middle is left undrawn
// so that a picture can show through.
Image SelectFrame(const ArtFonts& fonts, int index) {
    Image img(280, 344);
    img.StrokeRect(6, 6, 268, 332, 3, kWhite.WithAlpha(0.8f), 4);
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks left or right and the high bit top or bottom. Each corner gets
        // two bars, shifted by 28 where needed to meet at the outer edge: for i = 3 they lie at y
        // 336 and x 272.
        float x = i % 2 ? 244 : 2, y = i / 2 ? 308 : 2;
        img.FillRect(x, y + (i / 2 ? 28.0f : 0.0f), 34, 6, kGreen);
        img.FillRect(x + (i % 2 ? 28.0f : 0.0f), y, 6, 34, kGreen);
    }
    char number[16];
    std::snprintf(number, sizeof number, "%02d", index + 1);
    img.FillRect(10, 10, 56, 40, Color::Rgb(0, 0, 0, 0.7f), 4);
    fonts.display.Draw(img, number, 38, 44, 40, kGreen, Align::Center, 2);
    // Runs last because the glow is made from the alpha of everything drawn so far, number
    // included.
    AddGlow(img, kGreen, 4, 0.5f);
    return img;
}

}  // namespace

// Only queues the work: each recipe draws its four sprites when it is run later. The count of 7
// must match the rows of kPeople.
void AddCharacterRecipes(std::vector<Recipe>& r) {
    for (int i = 0; i < 7; ++i) {
        const Person& p = kPeople[i];
        std::string name = p.name;
        // The reference to p stays valid because kPeople has static storage; name is a local of
        // the loop and must be captured by copy.
        r.push_back({"character " + name, [&p, name, i](ArtContext& ctx) {
                         ctx.out.Sprite(name + " Portrait", Portrait(p, false));
                         ctx.out.Sprite(name + " Highlight", Portrait(p, true));
                         ctx.out.Sprite(name + " Name", NamePlate(ctx.fonts, p));
                         ctx.out.Sprite(name + " Frame", SelectFrame(ctx.fonts, i));
                     }});
    }
}

}  // namespace kv::artgen
