#include "tools/artgen/Look.h"

#include <cmath>

#include "tools/artgen/Noise.h"

namespace kv::artgen {

Image TextImage(const Font& font, const std::string& text, float size, Color color, float tracking, int pad) {
    float w = font.Measure(text, size, tracking);
    float ascent = font.Ascent(size);
    int width = static_cast<int>(std::ceil(w)) + pad * 2;
    // Size 40 with pad 8 gives 50 + 16 = 66 rows; the padding leaves room for a later blur to
    // spread.
    int height = static_cast<int>(std::ceil(size * 1.25f)) + pad * 2;
    Image img(width, height);
    font.Draw(img, text, static_cast<float>(pad), static_cast<float>(pad) + ascent, size, color, Align::Left, tracking);
    return img;
}

void Grain(Image& image, std::uint64_t seed, float amount) {
    Rng rng(seed);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Color& c = image.At(x, y);
            // A number is drawn even for transparent pixels, so the pattern depends on position
            // and not on the shape. Sharing n between channels keeps the grain grey.
            float n = rng.Bipolar() * amount;
            if (c.a > 0) c = {Clamp01(c.r + n), Clamp01(c.g + n), Clamp01(c.b + n), c.a};
        }
}

void Vignette(Image& image, float strength) {
    float cx = static_cast<float>(image.Width()) * 0.5f, cy = static_cast<float>(image.Height()) * 0.5f;
    float rmax = std::hypot(cx, cy);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) / rmax;
            // Nothing darkens within 35% of the centre-to-corner distance; strength 0.5 roughly
            // halves the colour at the corners.
            float k = 1 - strength * SmoothStep(0.35f, 1.0f, d);
            Color& c = image.At(x, y);
            c = {c.r * k, c.g * k, c.b * k, c.a};
        }
}

void GlitchSlices(Image& image, std::uint64_t seed, int slices, float maxShift) {
    Rng rng(seed);
    for (int s = 0; s < slices; ++s) {
        int y0 = rng.Int(0, image.Height() - 1);
        int h = rng.Int(1, std::max(2, image.Height() / 14));
        int shift = static_cast<int>(rng.Bipolar() * maxShift);
        for (int y = y0; y < std::min(image.Height(), y0 + h); ++y) {
            std::vector<Color> row(static_cast<std::size_t>(image.Width()));
            for (int x = 0; x < image.Width(); ++x) {
                int sx = x - shift;
                row[static_cast<std::size_t>(x)] =
                    (sx >= 0 && sx < image.Width()) ? image.At(sx, y) : Color{0, 0, 0, 0};
            }
            for (int x = 0; x < image.Width(); ++x) image.At(x, y) = row[static_cast<std::size_t>(x)];
        }
    }
}

void AddGlow(Image& image, Color color, int radius, float strength) {
    Image glow(image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) glow.At(x, y) = color.WithAlpha(image.At(x, y).a);
    glow.BoxBlur(radius, 3);
    Image result(image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Color g = glow.At(x, y);
            // The blur ran on the image's alpha alone, so the tint's own alpha is applied here; a
            // strength above 1 saturates at full opacity.
            g.a = Clamp01(g.a * strength * color.a);
            result.At(x, y) = Over(g, image.At(x, y));
        }
    image = result;
}

void ScanLines(Image& image, int period, float depth) {
    for (int y = 0; y < image.Height(); ++y) {
        // Period 3 darkens rows 0, 3, 6 and so on; period must not be 0.
        if (y % period != 0) continue;
        for (int x = 0; x < image.Width(); ++x) {
            Color& c = image.At(x, y);
            c = {c.r * (1 - depth), c.g * (1 - depth), c.b * (1 - depth), c.a};
        }
    }
}

void Posterize(Image& image, int levels) {
    // Needs at least 2 levels, since 1 would divide by zero. With 48 levels, 0.5 becomes
    // round(23.5) / 47 = 24 / 47.
    float k = static_cast<float>(levels - 1);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Color& c = image.At(x, y);
            c = {std::round(c.r * k) / k, std::round(c.g * k) / k, std::round(c.b * k) / k, c.a};
        }
}

void Grime(Image& image, std::uint64_t seed, float scale, float amount, Color tint) {
    // Only the low 32 bits of the seed count.
    Noise noise(static_cast<std::uint32_t>(seed));
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            float n = noise.Fbm(static_cast<float>(x) / scale, static_cast<float>(y) / scale, 4);
            float k = SmoothStep(0.45f, 0.8f, n) * amount;
            Color& c = image.At(x, y);
            // Giving the tint the pixel's own alpha makes the blend change colour only.
            if (c.a > 0) c = Lerp(c, tint.WithAlpha(c.a), k);
        }
}

}  // namespace kv::artgen
