/*
 * Builds noise on an integer lattice: hashed corner values are blended into a smooth surface,
 * octaves of that surface are summed, and the cellular variant measures distances to hashed points
 * instead. Tiling comes from wrapping lattice coordinates before they are hashed, so both ends of
 * a period read the same values.
 */
#include "tools/artgen/Noise.h"

#include <cmath>

namespace kv::artgen {

namespace {
// Keeps the remainder non-negative, so Wrap(-1, 4) is 3; a period of zero or less leaves the
// coordinate unwrapped.
int Wrap(int v, int period) {
    if (period <= 0) return v;
    int m = v % period;
    return m < 0 ? m + period : m;
}
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
}  // namespace

float Noise::Hash(int x, int y) const {
    std::uint32_t h =
        seed ^ (static_cast<std::uint32_t>(x) * 0x8DA6B343u) ^ (static_cast<std::uint32_t>(y) * 0xD8163841u);
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    h *= 0x27D4EB2Du;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float Noise::Value(float x, float y, int periodX, int periodY) const {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = Fade(x - fx), ty = Fade(y - fy);
    int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
    int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    float a = Hash(x0, y0), b = Hash(x1, y0), c = Hash(x0, y1), d = Hash(x1, y1);
    float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Noise::Fbm(float x, float y, int octaves, int periodX, int periodY, float gain) const {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Value(x, y, periodX, periodY);
        norm += amp;
        amp *= gain;
        x *= 2;
        y *= 2;
        // Periods double along with the coordinates, so every octave still repeats over the
        // caller's period.
        periodX *= 2;
        periodY *= 2;
    }
    return sum / norm;
}

float Noise::Cells(float x, float y, int periodX, int periodY) const {
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    float best = 10;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int gx = cx + dx, gy = cy + dy;
            int hx = Wrap(gx, periodX), hy = Wrap(gy, periodY);
            // The position keeps the unwrapped cell while the hash takes the wrapped one, so
            // distances stay right across a seam.
            float px = static_cast<float>(gx) + Hash(hx * 2 + 7, hy * 3 + 1);
            float py = static_cast<float>(gy) + Hash(hx * 5 + 3, hy * 7 + 11);
            float d = std::hypot(px - x, py - y);
            if (d < best) best = d;
        }
    }
    return best;
}

}  // namespace kv::artgen
