// An RGBA picture with float channels and the few anti-aliased drawing operations the recipes use.
// Shapes are drawn from signed distance functions: coverage = clamp(0.5 - distance), so every edge
// is anti-aliased over one pixel without supersampling.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/artgen/Color.h"

namespace kv::artgen {

struct Vec2 {
    float x = 0, y = 0;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = {0, 0, 0, 0});

    int Width() const { return width; }
    int Height() const { return height; }
    Color& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Color& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Bilinear sample in pixel units; wraps when `wrap`, clamps otherwise.
    Color Sample(float x, float y, bool wrap = false) const;

    void Fill(Color c);
    void Blend(int x, int y, Color c, float coverage = 1);
    // Runs `shade(x, y)` -> colour for every pixel (x, y are pixel centres) and replaces the pixel.
    void Shade(const std::function<Color(float, float)>& shade);
    // Composites `colorAt(x, y)` over pixels where `distance(x, y)` <= 0, inside [x0, x1) x [y0, y1).
    void FillSdf(int x0, int y0, int x1, int y1, const std::function<float(float, float)>& distance,
                 const std::function<Color(float, float)>& colorAt);

    void FillRect(float x, float y, float w, float h, Color c, float radius = 0);
    void StrokeRect(float x, float y, float w, float h, float thickness, Color c, float radius = 0);
    void FillCircle(float cx, float cy, float r, Color c);
    void StrokeCircle(float cx, float cy, float r, float thickness, Color c);
    void FillEllipse(float cx, float cy, float rx, float ry, Color c);
    void Line(float x0, float y0, float x1, float y1, float thickness, Color c);
    void FillPolygon(const std::vector<Vec2>& points, Color c);
    // Soft radial glow: alpha falls from `c.a` at the centre to 0 at `radius`.
    void Glow(float cx, float cy, float radius, Color c, float falloff = 2);
    void VerticalGradient(Color top, Color bottom);

    // Draws `src` scaled by `scale` with its top-left at (x, y), tinted (multiplied) by `tint`.
    void Draw(const Image& src, float x, float y, float scale = 1, Color tint = {1, 1, 1, 1});
    void BoxBlur(int radius, int passes = 3);
    Image Cropped(int x, int y, int w, int h) const;
    Image Resized(int w, int h) const;

    // 8-bit RGBA bytes, rows top to bottom; channels rounded and clamped.
    std::vector<std::uint8_t> ToRgba8() const;

private:
    int width = 0, height = 0;
    std::vector<Color> pixels;
};

// Signed distance helpers (negative inside).
float SdRoundRect(float px, float py, float x, float y, float w, float h, float r);
float SdSegment(float px, float py, float ax, float ay, float bx, float by);
float SdPolygon(float px, float py, const std::vector<Vec2>& points);

}  // namespace kv::artgen
