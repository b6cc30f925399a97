// Straight-alpha RGBA colour with float channels in 0..1 (sRGB values, no linearisation: the
// generators paint in the space the PNGs are stored in).
#pragma once

#include <algorithm>
#include <cstdint>

namespace kv::artgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color Rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
    static constexpr Color Hex(std::uint32_t rgb, float a = 1) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
    }
    static constexpr Color Grey(float v, float a = 1) { return {v, v, v, a}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color Scaled(float k) const { return {r * k, g * k, b * k, a}; }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Color Lerp(const Color& x, const Color& y, float t) {
    return {Lerp(x.r, y.r, t), Lerp(x.g, y.g, t), Lerp(x.b, y.b, t), Lerp(x.a, y.a, t)};
}
inline float SmoothStep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Source-over compositing of `src` onto `dst` with an extra coverage factor.
inline Color Over(const Color& dst, const Color& src, float coverage = 1) {
    float sa = Clamp01(src.a * coverage);
    if (sa <= 0) return dst;
    float oa = sa + dst.a * (1 - sa);
    if (oa <= 0) return {0, 0, 0, 0};
    auto mix = [&](float s, float d) { return (s * sa + d * dst.a * (1 - sa)) / oa; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), oa};
}

}  // namespace kv::artgen
