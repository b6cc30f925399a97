// World textures: tileable (periodic noise), 256 x 256 unless noted, worn rather than flat.
#include <cmath>

#include "tools/artgen/ArtContext.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/Noise.h"

namespace kv::artgen {
namespace {

// The side of every texture here. Floor tiles of 64, panels of 128 and slats of 32 pixels all
// divide it evenly, which is what makes those patterns meet at the seam. The keypad layout and the
// disc's radii are plain pixel numbers that also assume 256.
constexpr int kSize = 256;

// Turns a pixel into its share of one repeat, 0 to 1. The tiled textures rely on a pairing: where
// u is multiplied by 4, the noise is also given a period of 4, so the value at u = 1 equals the
// one at u = 0. Changing one number without the other opens a visible seam.
float Px(float v) { return v / static_cast<float>(kSize); }

// Water streaks running down from the top of each repeat.
float Streaks(const Noise& n, float x, float y) {
    // The second coordinate is fixed, so this value depends on x alone and decides for a whole
    // column whether it is streaked. Columns at 0.55 or less return 0.
    float col = n.Value(x * 24, 0.5f, 24, 0);
    // With 24 cells across but only 3 down, this noise is drawn out lengthwise, and it varies a
    // streak's strength along its run without ever cutting it off entirely.
    float run = n.Fbm(x * 24, y * 3, 3, 24, 3);
    return SmoothStep(0.55f, 0.9f, col) * (0.4f + 0.6f * run);
}

Image Concrete(std::uint32_t seed, Color base, float stain) {
    Noise n(seed);
    Image img(kSize, kSize);
    img.Shade([&](float x, float y) {
        float u = Px(x), v = Px(y);
        float large = n.Fbm(u * 4, v * 4, 5, 4, 4);
        float fine = n.Value(u * 96, v * 96, 96, 96);
        float pore = n.Cells(u * 40, v * 40, 40, 40);
        // Brightness is summed from broad patches, fine grain and pores. With the patch and grain
        // noise both at 0.5 the factor is 0.925, and inside a pore it drops to 0.705.
        float k = 0.55f + 0.75f * large + 0.2f * (fine - 0.5f) - (pore < 0.12f ? 0.22f : 0.0f);
        Color c = base.Scaled(k);
        // The stain parameter scales both the streaks and the damp patches below, so 0 would leave
        // bare concrete. The wall uses 1 and the floor 0.6.
        float s = Streaks(n, u, v) * stain;
        c = Lerp(c, Color::Rgb(0.22f, 0.24f, 0.16f), s * 0.55f);
        float damp = SmoothStep(0.6f, 0.85f, n.Fbm(u * 3 + 9, v * 3, 4, 3, 3));
        c = Lerp(c, Color::Rgb(0.30f, 0.34f, 0.22f), damp * 0.35f * stain);
        return c;
    });
    return img;
}

Image FloorTiles() {
    Noise n(21);
    Image img(kSize, kSize);
    const int tiles = 4, tile = kSize / tiles;
    img.Shade([&](float x, float y) {
        int tx = static_cast<int>(x) / tile, ty = static_cast<int>(y) / tile;
        float lx = std::fmod(x, static_cast<float>(tile)), ly = std::fmod(y, static_cast<float>(tile));
        // Distance to the nearest side of the tile, from 0 at the joint to 32 in the middle.
        // Joints and rims are both drawn from it.
        float edge = std::min(std::min(lx, ly), std::min(static_cast<float>(tile) - lx, static_cast<float>(tile) - ly));
        // The hash takes the tile's column and row, so the whole tile gets one shade and
        // neighbours differ slightly.
        float shade = 0.9f + 0.12f * n.Hash(tx, ty + 40);
        float grime = n.Fbm(Px(x) * 6, Px(y) * 6, 4, 6, 6);
        Color c = Color::Rgb(0.62f, 0.64f, 0.58f).Scaled(shade * (0.85f + 0.2f * grime));
        c = Lerp(c, Color::Rgb(0.30f, 0.30f, 0.22f), SmoothStep(0.55f, 0.8f, grime) * 0.6f);
        // Within 2.5 pixels of the side the joint colour dominates: pure at 0, with 20% tile mixed
        // in at 1.25. Up to 5 pixels a rim follows, rising from 0.95 to exactly 1, so no step
        // shows where it ends.
        if (edge < 2.5f) c = Lerp(Color::Rgb(0.16f, 0.16f, 0.13f), c, edge / 2.5f * 0.4f);
        else if (edge < 5) c = c.Scaled(0.9f + 0.02f * edge);
        return c;
    });
    // Cracks: jagged walks across a few tiles.
    Rng rng(22);
    // Each crack is a walk of 14 strokes of 7 pixels, about 98 in all. Its heading is nudged after
    // each stroke rather than chosen anew, so the line bends instead of scribbling.
    for (int k = 0; k < 5; ++k) {
        float x = rng.Range(0, kSize), y = rng.Range(0, kSize), a = rng.Range(0, 6.28f);
        for (int s = 0; s < 14; ++s) {
            float nx = x + std::cos(a) * 7, ny = y + std::sin(a) * 7;
            img.Line(x, y, nx, ny, 1.1f, Color::Rgb(0.1f, 0.1f, 0.08f, 0.85f));
            x = nx;
            y = ny;
            a += rng.Bipolar() * 0.7f;
            // A branch is one short stroke off the current point and does not move the main walk.
            // It does draw an extra random number, so changing the chance reshapes all the cracks
            // that follow.
            if (rng.Chance(0.15f)) {
                float ba = a + rng.Bipolar() * 1.5f;
                img.Line(x, y, x + std::cos(ba) * 9, y + std::sin(ba) * 9, 0.8f, Color::Rgb(0.1f, 0.1f, 0.08f, 0.7f));
            }
        }
    }
    return img;
}

Image Ceiling() {
    Noise n(31);
    Image img(kSize, kSize);
    img.Shade([&](float x, float y) {
        float u = Px(x), v = Px(y);
        float lx = std::fmod(x, 128.0f), ly = std::fmod(y, 128.0f);
        float edge = std::min(std::min(lx, ly), std::min(128 - lx, 128 - ly));
        float speck = n.Value(u * 128, v * 128, 128, 128);
        // Dark specks count five times as much as light ones, 1.5 against 0.3. A speck of 0 gives
        // a brightness of 0.675 and a speck of 1 gives 0.945, so the panel looks pitted rather
        // than noisy.
        Color c =
            Color::Rgb(0.58f, 0.58f, 0.52f).Scaled(0.9f + 0.15f * (speck - 0.5f) * 2 * (speck < 0.25f ? 1.5f : 0.3f));
        float stain = n.Fbm(u * 3, v * 3, 5, 3, 3);
        float ring = std::fabs(stain - 0.62f);
        c = Lerp(c, Color::Rgb(0.45f, 0.38f, 0.22f), SmoothStep(0.58f, 0.7f, stain) * 0.5f);
        // A thin contour where the stain noise is within 0.01 of 0.62, inside the stain's own ramp
        // from 0.58 to 0.7, darkened like the edge of a dried puddle.
        if (ring < 0.01f) c = c.Scaled(0.8f);
        // The joint is set last and replaces the colour, so stains do not cross it. Three pixels
        // from each neighbouring panel make it about six wide.
        if (edge < 3) c = Color::Rgb(0.25f, 0.25f, 0.22f);
        return c;
    });
    return img;
}

Image Metal(std::uint32_t seed, Color paint, float rust, float brushed) {
    Noise n(seed);
    Image img(kSize, kSize);
    img.Shade([&](float x, float y) {
        float u = Px(x), v = Px(y);
        // Two cells across and 160 down stretch the noise into long horizontal brush marks.
        float brush = n.Value(u * 2, v * 160, 2, 160);
        Color c = paint.Scaled(0.85f + 0.25f * brushed * (brush - 0.5f) + 0.1f * n.Fbm(u * 4, v * 4, 3, 4, 4));
        float r = n.Fbm(u * 5 + 3, v * 5, 5, 5, 5);
        float grain = n.Fbm(u * 24, v * 24, 3, 24, 24);
        // More rust lowers the threshold the noise has to pass: 1.0 gives 0.58, 0.4 gives 0.70 and
        // 0.05 gives 0.77. The ramp of 0.05 is short, so patches have hard edges, and the grain
        // term frays them.
        float edge = 0.78f - rust * 0.2f;
        float patch = SmoothStep(edge, edge + 0.05f, r + 0.06f * (grain - 0.5f));
        Color rustC = Lerp(Color::Rgb(0.30f, 0.12f, 0.05f), Color::Rgb(0.55f, 0.28f, 0.11f), grain);
        c = Lerp(c, rustC, patch);
        // Chipped paint edge: a dark rim around each rust patch.
        float rim = SmoothStep(edge - 0.06f, edge, r) * (1 - patch);
        // The rim is strongest where r has just reached the threshold and the patch has not yet
        // opened, and darkens the paint there by up to 30%. Multiplying by 1 - patch keeps it off
        // the rust itself.
        c = c.Scaled(1 - 0.3f * rim);
        c = Lerp(c, Color::Rgb(0.25f, 0.22f, 0.15f), Streaks(n, u, v) * 0.35f);
        return c;
    });
    return img;
}

Image Wood(std::uint32_t seed, Color light, Color dark, int planks, bool panels) {
    Noise n(seed);
    Image img(kSize, kSize);
    // Four planks are 64 pixels wide and two are 128. The count is a divisor, so it must not be
    // zero.
    float plankW = static_cast<float>(kSize) / static_cast<float>(planks);
    img.Shade([&](float x, float y) {
        int p = static_cast<int>(x / plankW);
        float u = Px(x), v = Px(y);
        // Each plank reads the noise from its own offset, so the grain does not run on from one
        // board into the next.
        float offset = n.Hash(p, 3) * 10;
        // Only the vertical direction has a period. Sideways none is needed, because the left and
        // right borders of the texture are plank edges, where the grain breaks anyway.
        float grain = n.Fbm(u * 2 + offset, v * 24, 4, 0, 24);
        float rings = 0.5f + 0.5f * std::sin((u * 40 + grain * 8 + offset) * 3.1f);
        Color c = Lerp(dark, light, 0.35f + 0.45f * rings * grain + 0.1f * n.Hash(p, 9));
        float lx = std::fmod(x, plankW);
        // The gap takes 1.5 pixels from the left of a plank and 1 from the right. Both also fall
        // on the texture's borders, so the gap is complete when the picture repeats.
        if (lx < 1.5f || lx > plankW - 1.0f) c = c.Scaled(0.45f);
        if (panels) {
            float py = std::fmod(y, 128.0f);
            float bevel = std::min(py, 128 - py);
            // The bevel brightens from 0.75 at a panel's upper and lower edge to 1 at 10 pixels
            // in, so it joins the flat part smoothly.
            if (bevel < 10) c = c.Scaled(0.75f + 0.025f * bevel);
        }
        c = Lerp(c, Color::Rgb(0.08f, 0.07f, 0.05f), SmoothStep(0.6f, 0.85f, n.Fbm(u * 4, v * 4, 4, 4, 4)) * 0.5f);
        return c;
    });
    return img;
}

Image PaperTexture() {
    Noise n(51);
    Image img(kSize, kSize);
    img.Shade([&](float x, float y) {
        float u = Px(x), v = Px(y);
        // The cells are 2 pixels wide and 8 high, which gives short upright fibres.
        float fibre = n.Value(u * 128, v * 32, 128, 32);
        float blotch = n.Fbm(u * 3, v * 3, 5, 3, 3);
        Color c = palette::kPaper.Scaled(0.92f + 0.08f * fibre);
        c = Lerp(c, Color::Rgb(0.62f, 0.52f, 0.32f), SmoothStep(0.55f, 0.85f, blotch) * 0.55f);
        return c;
    });
    return img;
}

Image Glass() {
    Noise n(61);
    Image img(kSize, kSize);
    img.Shade([&](float x, float y) {
        float u = Px(x), v = Px(y);
        float smudge = n.Fbm(u * 4, v * 4, 5, 4, 4);
        float dust = n.Value(u * 90, v * 90, 90, 90);
        // Opacity starts at 0.18, heavy smudges raise it to 0.53 and a dust speck adds 0.2, so
        // dirt shows as less transparent glass.
        float a = 0.18f + 0.35f * SmoothStep(0.5f, 0.85f, smudge) + (dust > 0.93f ? 0.2f : 0.0f);
        float streak = std::fabs(std::fmod(u + v * 0.6f, 0.5f) - 0.25f) < 0.02f ? 0.15f : 0.0f;
        return Color::Rgb(0.72f + streak, 0.82f + streak, 0.76f + streak, Clamp01(a + streak));
    });
    return img;
}

Image Shutter() {
    Image img = Metal(71, Color::Rgb(0.42f, 0.44f, 0.42f), 0.6f, 0.3f);
    // The slats are shaded onto finished metal, so the rust follows their curve. Each is 32 rows:
    // the factor rises from 0.7 to 1.2 in the middle, and the last two rows drop to 0.3 as the
    // gap.
    for (int y = 0; y < kSize; ++y) {
        float phase = std::fmod(static_cast<float>(y), 32.0f) / 32.0f;
        float k = 0.7f + 0.5f * std::sin(phase * 3.14159265f);
        if (phase > 0.93f) k = 0.3f;
        for (int x = 0; x < kSize; ++x) img.At(x, y) = img.At(x, y).Scaled(k);
    }
    return img;
}

Image KeypadFace(const ArtFonts& fonts) {
    Image img = Metal(81, Color::Rgb(0.16f, 0.17f, 0.17f), 0.05f, 0.8f);
    img.FillRect(28, 14, 200, 34, Color::Rgb(0.04f, 0.10f, 0.05f), 4);
    fonts.display.Draw(img, "- - - -", 128, 42, 30, palette::kGreen.WithAlpha(0.8f), Align::Center);
    const char* keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", "<"};
    // Keys are laid out in reading order, three to a row. For i = 10, the "0", the column is 1 and
    // the row 3, which gives x 98 and y 204. Reordering the labels moves the keys.
    for (int i = 0; i < 12; ++i) {
        float x = 34 + static_cast<float>(i % 3) * 64, y = 60 + static_cast<float>(i / 3) * 48;
        // Shadow, body and lighter top are stacked in that order. The top leaves 3 pixels above it
        // but 7 below, which shows the key's front edge.
        img.FillRect(x + 2, y + 3, 54, 40, Color::Rgb(0, 0, 0, 0.6f), 6);
        img.FillRect(x, y, 54, 40, Color::Rgb(0.55f, 0.56f, 0.54f), 6);
        img.FillRect(x + 3, y + 3, 48, 30, Color::Rgb(0.66f, 0.67f, 0.64f), 5);
        fonts.uiBold.Draw(img, keys[i], x + 27, y + 29, 26, Color::Rgb(0.1f, 0.1f, 0.1f), Align::Center);
    }
    // Grime goes on last, so it dirties the display and the labels as well as the metal.
    Grime(img, 82, 40, 0.5f);
    return img;
}

Image Cd() {
    Image img(kSize, kSize);
    Noise n(91);
    float c = kSize / 2.0f;
    img.Shade([&](float x, float y) {
        // The angle jumps by a full turn at the left of the disc. The hue below counts two whole
        // cycles a turn, so it comes out equal on both sides and no seam shows.
        float dx = x - c, dy = y - c, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
        if (r > 126 || r < 14) return Color::Rgb(0.8f, 0.8f, 0.8f, 0);
        // Out to radius 40 is the plain hub: half clear up to 18, nearly solid beyond.
        if (r < 40) return Color::Rgb(0.78f, 0.80f, 0.82f, r < 18 ? 0.5f : 0.9f);
        // Thin-film rainbow: hue follows angle and radius, as light splits on the tracks.
        float h = std::fmod(a / 6.2832f * 2 + r / 60.0f + 1, 1.0f);
        // The three channels follow one cosine, a third of a cycle apart. At h = 0 red is 1 while
        // green and blue are both about 0.26.
        Color rainbow = Color::Rgb(0.5f + 0.5f * std::cos(6.2832f * h), 0.5f + 0.5f * std::cos(6.2832f * (h - 0.33f)),
                                   0.5f + 0.5f * std::cos(6.2832f * (h - 0.67f)));
        // This peaks in four directions, at 0, 90, 180 and 270 degrees, and is zero between them.
        // The sixth power narrows the lobes, and the rainbow's share swings between 0.18 and 0.58.
        float sheen = std::pow(std::fabs(std::cos(a * 2)), 6.0f);
        Color base = Color::Rgb(0.62f, 0.64f, 0.68f);
        Color out = Lerp(base, rainbow, 0.18f + 0.4f * sheen);
        out = out.Scaled(0.9f + 0.1f * n.Value(r * 0.8f, 0.5f));
        return out;
    });
    img.StrokeCircle(c, c, 125, 2, Color::Rgb(0.9f, 0.9f, 0.92f));
    img.StrokeCircle(c, c, 40, 1.5f, Color::Rgb(0.5f, 0.5f, 0.52f));
    Posterize(img, 40);
    return img;
}

// Decals: single pictures on transparent ground (not tiled), laid as thin quads over walls and floors.
// Alpha carries the shape; the colours are dark enough to read as dirt under any lamp.

// A dried spill: a ragged blot (warped noise inside a soft round limit) with a darker rim where the
// liquid dried last, and splashes around it.
Image DecalDirt(std::uint32_t seed) {
    Noise n(seed);
    Image img(kSize, kSize);
    img.Shade([&](float x, float y) {
        float u = Px(x), v = Px(y);
        // The sample point is pushed about by two noise readings, offset differently so that x and
        // y do not move together. No periods are given, since the decal is not tiled.
        float wx = u + 0.3f * (n.Fbm(u * 2 + 5, v * 2, 4) - 0.5f), wy = v + 0.3f * (n.Fbm(u * 2, v * 2 + 7, 4) - 0.5f);
        float r = std::hypot(wx - 0.5f, wy - 0.5f) * 2;
        float m = n.Fbm(u * 4, v * 4, 5) + 0.3f - r;  // above 0 inside the blot
        // The limit uses the unwarped position, so however the warp bends the blot, it is gone by
        // 0.85 of the half width and cannot be cut off by the quad's border.
        float limit = 1 - SmoothStep(0.6f, 0.85f, std::hypot(u - 0.5f, v - 0.5f) * 2);
        float body = SmoothStep(0.0f, 0.22f, m) * limit;
        // A narrow bell curve around m = 0.03, just inside the blot's edge, draws the dark line.
        float rim = std::exp(-std::pow((m - 0.03f) / 0.035f, 2.0f)) * limit;
        float mottle = n.Fbm(u * 16, v * 16, 4);
        float a = body * (0.3f + 0.5f * mottle) + rim * 0.3f;
        Color col =
            Lerp(Color::Rgb(0.17f, 0.14f, 0.09f), Color::Rgb(0.05f, 0.045f, 0.03f), Clamp01(mottle * 0.7f + rim));
        return col.WithAlpha(Clamp01(a));
    });
    Rng rng(seed + 7);
    const float c = kSize / 2.0f;
    for (int k = 0; k < 18; ++k) {
        // Splashes lie 70 to 118 pixels from the centre. With the largest radius of 3.5 they still
        // end inside the 128 pixel half width.
        float a = rng.Range(0, 6.28f), d = rng.Range(0.55f, 0.92f) * c;
        img.FillCircle(c + std::cos(a) * d, c + std::sin(a) * d, rng.Range(1.0f, 3.5f),
                       Color::Rgb(0.07f, 0.06f, 0.04f, rng.Range(0.25f, 0.55f)));
    }
    return img;
}

// Rust bleeding down a wall from a seam across the top: orange at the source, browner as it runs,
// in uneven streaks that thin out and stop at different lengths.
Image DecalRust() {
    Noise n(101);
    Image img(kSize, kSize);
    img.Shade([&](float x, float y) {
        float u = Px(x), v = Px(y);
        float column = n.Fbm(u * 18, 0.5f, 3);
        // A streak's reach is from 0.25 to 1.05 of the height, and it starts to fade at 60% of
        // that. A reach of 0.5 is at full strength down to 0.3 and gone at 0.5.
        float reach = 0.25f + 0.8f * SmoothStep(0.3f, 0.8f, column);  // how far this streak runs
        float run = 1 - SmoothStep(reach * 0.6f, reach, v);
        float wobble = n.Fbm(u * 40, v * 6, 3);
        float streak = SmoothStep(0.35f, 0.75f, n.Fbm(u * 30 + wobble * 0.4f, v * 2, 3)) * run;
        // The seam is a band below the top edge, deeper where the column is strong. Its first 3%
        // fades in, so the decal has no hard upper border.
        float source =
            (1 - SmoothStep(0.0f, 0.06f + 0.08f * column, v)) * SmoothStep(0.0f, 0.03f, v) * (0.2f + 0.5f * wobble);
        // The outer 12% on each side fades out, so the quad's upright edges do not show on the
        // wall.
        float side = SmoothStep(0.0f, 0.12f, u) * SmoothStep(0.0f, 0.12f, 1 - u);
        float a = Clamp01(std::max(streak * 0.8f, source)) * side;
        Color col =
            Lerp(Color::Rgb(0.52f, 0.24f, 0.08f), Color::Rgb(0.22f, 0.10f, 0.04f), Clamp01(v * 1.3f + 0.3f * wobble));
        return col.WithAlpha(a * (0.7f + 0.3f * n.Value(u * 90, v * 90)));
    });
    return img;
}

// Grime along the bottom of a wall: dark at the floor, fading upwards under a ragged tide line,
// with splash specks. Repeats sideways; drawn four times as wide as high (2 m x 0.5 m a repeat), so
// its sideways features are drawn four times narrower than they will show.
Image DecalGrime() {
    Noise n(102);
    const int w = kSize, h = kSize;
    Image img(w, h);
    img.Shade([&](float x, float y) {
        float u = x / w, v = y / h;  // v 1 at the floor
        // The tide line's height varies only with x, and its period of 8 matches the factor, so it
        // meets itself at the sides.
        float line = 0.35f + 0.3f * n.Fbm(u * 8, 0.5f, 4, 8, 0);
        float height = 1 - v;
        // With the line at 0.5, the dirt is solid up to 0.25 and gone at 0.5. The tide mark below
        // peaks at 0.46, just under the top.
        float body = 1 - SmoothStep(line * 0.5f, line, height);
        float tide = std::exp(-std::pow((height - line * 0.92f) / 0.04f, 2.0f)) * 0.35f;
        float mottle = n.Fbm(u * 16, v * 4, 4, 16, 0);
        // Specks may rise to 1.3 times the line, a little above the dirt. Their cells are four
        // times finer sideways than upwards, so they look square once the decal is stretched.
        float speck = n.Value(u * 160, v * 40, 160, 0) > 0.94f && height < line * 1.3f ? 0.15f : 0.0f;
        float a = Clamp01(body * (0.5f + 0.3f * mottle) + tide + speck);
        Color col = Lerp(Color::Rgb(0.13f, 0.13f, 0.09f), Color::Rgb(0.04f, 0.045f, 0.03f), v);
        return col.WithAlpha(a * 0.85f);
    });
    return img;
}

// A water stain from a leak: a faint brown patch with ragged tide lines where it dried back in
// steps (the outer one darkest), and a drip trail running down from its lowest point.
Image DecalLeak() {
    Noise n(103);
    Image img(kSize, kSize);
    // The centre is set above the middle, at 40% of the height, which leaves room for the drip
    // below.
    const float cx = kSize / 2.0f, cy = kSize * 0.4f;
    img.Shade([&](float x, float y) {
        float u = Px(x), v = Px(y);
        float wx = x + kSize * 0.25f * (n.Fbm(u * 2.5f + 3, v * 2.5f, 4) - 0.5f);
        float wy = y + kSize * 0.25f * (n.Fbm(u * 2.5f, v * 2.5f + 9, 4) - 0.5f);
        // A value of 1 lies about 87 pixels from the centre, and the division by 1.15 makes the
        // stain that much wider than high.
        float r = std::hypot((wx - cx) / 1.15f, wy - cy) / (kSize * 0.34f);
        float rr = r + 0.5f * (n.Fbm(u * 5, v * 5, 4) - 0.5f);
        float inside = 1 - SmoothStep(0.86f, 0.94f, rr);
        float width = 0.025f + 0.03f * n.Fbm(u * 9, v * 9, 3);
        // Two tide lines: the main one at 0.9, near where the stain ends, and an inner one at 0.62
        // with 45% of its strength.
        float tide =
            std::exp(-std::pow((rr - 0.9f) / width, 2.0f)) + 0.45f * std::exp(-std::pow((rr - 0.62f) / width, 2.0f));
        float a = inside * (0.1f + 0.14f * n.Fbm(u * 10, v * 10, 4)) + tide * 0.5f;
        // Distance from a slightly wavy centre line, measured in half widths. The half width
        // shrinks from about 3.5 pixels where the drip starts to 1.5 at the bottom, and stays
        // above zero because v does not pass 1.
        float trail = std::fabs(u - 0.5f - 0.025f * std::sin(v * 11)) / (0.02f * (1.3f - v));
        float drip = v > 0.62f ? (1 - SmoothStep(0.4f, 1.0f, trail)) * (1 - v) * 1.1f : 0.0f;
        // The larger value is taken, not the sum, so the drip does not darken the stain where the
        // two overlap.
        a = Clamp01(std::max(a, drip));
        Color col = Lerp(Color::Rgb(0.34f, 0.28f, 0.15f), Color::Rgb(0.17f, 0.12f, 0.06f), Clamp01(tide + drip));
        return col.WithAlpha(a);
    });
    return img;
}

// Works as Spr does for sprites: the job copies the name and the maker and draws only when it is
// called.
void Tex(std::vector<Recipe>& r, const std::string& name, std::function<Image(ArtContext&)> make) {
    r.push_back({"texture " + name, [name, make](ArtContext& ctx) { ctx.out.Texture(name, make(ctx)); }});
}

}  // namespace

// Each recipe passes its own seed to the shared makers, so surfaces made by the same function do
// not repeat one another's marks.
void AddTextureRecipes(std::vector<Recipe>& r) {
    Tex(r, "Concrete Wall", [](ArtContext&) { return Concrete(1, Color::Rgb(0.50f, 0.51f, 0.48f), 1.0f); });
    Tex(r, "Concrete Floor", [](ArtContext&) { return Concrete(2, Color::Rgb(0.40f, 0.40f, 0.38f), 0.6f); });
    Tex(r, "Floor Tiles", [](ArtContext&) { return FloorTiles(); });
    Tex(r, "Ceiling", [](ArtContext&) { return Ceiling(); });
    Tex(r, "Rusty Metal", [](ArtContext&) { return Metal(11, Color::Rgb(0.30f, 0.30f, 0.29f), 1.0f, 0.5f); });
    Tex(r, "Painted Metal", [](ArtContext&) { return Metal(12, Color::Rgb(0.20f, 0.30f, 0.24f), 0.4f, 0.3f); });
    // Hardly any rust and full brushing make this read as bare steel, while the coloured safes
    // that follow share one set of wear values and differ in paint and seed.
    Tex(r, "Safe Clear", [](ArtContext&) { return Metal(13, Color::Rgb(0.72f, 0.74f, 0.74f), 0.05f, 1.0f); });
    Tex(r, "Safe Blue", [](ArtContext&) { return Metal(14, Color::Rgb(0.12f, 0.22f, 0.48f), 0.3f, 0.3f); });
    Tex(r, "Safe Red", [](ArtContext&) { return Metal(15, Color::Rgb(0.50f, 0.09f, 0.07f), 0.3f, 0.3f); });
    Tex(r, "Safe Yellow", [](ArtContext&) { return Metal(16, Color::Rgb(0.70f, 0.56f, 0.10f), 0.3f, 0.3f); });
    Tex(r, "Dark Wood", [](ArtContext&) {
        return Wood(41, Color::Rgb(0.30f, 0.19f, 0.11f), Color::Rgb(0.10f, 0.06f, 0.035f), 4, false);
    });
    // Two wide boards with bevelled panels, where the dark wood has four narrow plain ones.
    Tex(r, "Wardrobe Wood", [](ArtContext&) {
        return Wood(42, Color::Rgb(0.52f, 0.30f, 0.16f), Color::Rgb(0.22f, 0.11f, 0.05f), 2, true);
    });
    Tex(r, "Paper", [](ArtContext&) { return PaperTexture(); });
    Tex(r, "Glass", [](ArtContext&) { return Glass(); });
    Tex(r, "Shutter", [](ArtContext&) { return Shutter(); });
    Tex(r, "Keypad Face", [](ArtContext& ctx) { return KeypadFace(ctx.fonts); });
    Tex(r, "Padlock Brass", [](ArtContext&) { return Metal(17, Color::Rgb(0.66f, 0.50f, 0.20f), 0.15f, 0.9f); });
    Tex(r, "CD Iridescent", [](ArtContext&) { return Cd(); });
    Tex(r, "Decal Dirt", [](ArtContext&) { return DecalDirt(111); });
    Tex(r, "Decal Dirt Splash", [](ArtContext&) { return DecalDirt(112); });
    Tex(r, "Decal Rust", [](ArtContext&) { return DecalRust(); });
    Tex(r, "Decal Grime", [](ArtContext&) { return DecalGrime(); });
    Tex(r, "Decal Leak", [](ArtContext&) { return DecalLeak(); });
}

}  // namespace kv::artgen
