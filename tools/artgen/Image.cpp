#include "tools/artgen/Image.h"

#include <algorithm>

namespace kv::artgen {

Image::Image(int width, int height, Color fill)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, fill) {}

// Bilinear lookup between the four nearest pixel centres. Without `wrap`, positions beyond the
// border repeat the edge pixel.
Color Image::Sample(float x, float y, bool wrap) const {
    // Moves pixel centres onto whole numbers: x = 2.5 becomes 2 and returns column 2 unmixed,
    // while x = 3 becomes 2.5 and averages columns 2 and 3.
    x -= 0.5f;
    y -= 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float tx = x - static_cast<float>(x0), ty = y - static_cast<float>(y0);
    auto fetch = [&](int px, int py) {
        if (wrap) {
            // The remainder of a negative number is negative in C++, so the width is added before
            // a second modulo: for width 8, -1 gives 7.
            px = ((px % width) + width) % width;
            py = ((py % height) + height) % height;
        } else {
            px = std::clamp(px, 0, width - 1);
            py = std::clamp(py, 0, height - 1);
        }
        return At(px, py);
    };
    Color a = fetch(x0, y0), b = fetch(x0 + 1, y0), c = fetch(x0, y0 + 1), d = fetch(x0 + 1, y0 + 1);
    return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
}

void Image::Fill(Color c) { std::fill(pixels.begin(), pixels.end(), c); }

// Pixels outside the image are ignored, so callers need not clip.
void Image::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    At(x, y) = Over(At(x, y), c, coverage);
}

void Image::Shade(const std::function<Color(float, float)>& shade) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) At(x, y) = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

// The box is half-open, with x1 and y1 excluded, and is clipped to the image. It must hold the
// shape and its soft edge, as nothing outside it is drawn.
void Image::FillSdf(int x0, int y0, int x1, int y1, const std::function<float(float, float)>& distance,
                    const std::function<Color(float, float)>& colorAt) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Spreads the edge over one pixel: distance -0.5 or less gives full coverage, 0 gives
            // half and 0.5 or more gives none.
            float coverage = Clamp01(0.5f - distance(px, py));
            if (coverage > 0) At(x, y) = Over(At(x, y), colorAt(px, py), coverage);
        }
    }
}

// Mirrors the point into one quadrant and measures to a box shrunk by r, then subtracts r to round
// the corners. For a 10 by 10 square at the origin with r = 0, the point (12, 5) gives qx = 2, qy
// = -5 and a distance of 2. r must not exceed half the shorter side, or the shrunk box gets a
// negative size.
float SdRoundRect(float px, float py, float x, float y, float w, float h, float r) {
    float cx = x + w * 0.5f, cy = y + h * 0.5f;
    float qx = std::fabs(px - cx) - (w * 0.5f - r), qy = std::fabs(py - cy) - (h * 0.5f - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float SdSegment(float px, float py, float ax, float ay, float bx, float by) {
    float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    float len2 = bax * bax + bay * bay;
    // Clamping the projection to 0..1 makes points past an end measure to that end: for (0, 0) to
    // (10, 0), the point (13, 4) gives h = 1 and a distance of 5. A segment of zero length is
    // treated as a point.
    float h = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.0f, 1.0f) : 0;
    return std::hypot(pax - bax * h, pay - bay * h);
}

float SdPolygon(float px, float py, const std::vector<Vec2>& v) {
    std::size_t n = v.size();
    float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float s = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = px - v[i].x, wy = py - v[i].y;
        float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

void Image::FillRect(float x, float y, float w, float h, Color c, float radius) {
    FillSdf(
        static_cast<int>(x) - 1, static_cast<int>(y) - 1, static_cast<int>(x + w) + 2, static_cast<int>(y + h) + 2,
        [=](float px, float py) { return SdRoundRect(px, py, x, y, w, h, radius); }, [=](float, float) { return c; });
}

void Image::StrokeRect(float x, float y, float w, float h, float t, Color c, float radius) {
    FillSdf(
        static_cast<int>(x - t) - 1, static_cast<int>(y - t) - 1, static_cast<int>(x + w + t) + 2,
        static_cast<int>(y + h + t) + 2,
        [=](float px, float py) { return std::fabs(SdRoundRect(px, py, x, y, w, h, radius)) - t * 0.5f; },
        [=](float, float) { return c; });
}

void Image::FillCircle(float cx, float cy, float r, Color c) {
    FillSdf(
        static_cast<int>(cx - r) - 1, static_cast<int>(cy - r) - 1, static_cast<int>(cx + r) + 2,
        static_cast<int>(cy + r) + 2, [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; },
        [=](float, float) { return c; });
}

void Image::StrokeCircle(float cx, float cy, float r, float t, Color c) {
    float e = r + t;
    FillSdf(
        static_cast<int>(cx - e) - 1, static_cast<int>(cy - e) - 1, static_cast<int>(cx + e) + 2,
        static_cast<int>(cy + e) + 2,
        [=](float px, float py) { return std::fabs(std::hypot(px - cx, py - cy) - r) - t * 0.5f; },
        [=](float, float) { return c; });
}

void Image::FillEllipse(float cx, float cy, float rx, float ry, Color c) {
    float k = std::min(rx, ry);
    FillSdf(
        static_cast<int>(cx - rx) - 1, static_cast<int>(cy - ry) - 1, static_cast<int>(cx + rx) + 2,
        static_cast<int>(cy + ry) + 2,
        [=](float px, float py) {
            float dx = (px - cx) / rx, dy = (py - cy) / ry;
            return (std::sqrt(dx * dx + dy * dy) - 1) * k;
        },
        [=](float, float) { return c; });
}

void Image::Line(float x0, float y0, float x1, float y1, float t, Color c) {
    FillSdf(
        static_cast<int>(std::min(x0, x1) - t) - 1, static_cast<int>(std::min(y0, y1) - t) - 1,
        static_cast<int>(std::max(x0, x1) + t) + 2, static_cast<int>(std::max(y0, y1) + t) + 2,
        [=](float px, float py) { return SdSegment(px, py, x0, y0, x1, y1) - t * 0.5f; },
        [=](float, float) { return c; });
}

void Image::FillPolygon(const std::vector<Vec2>& points, Color c) {
    if (points.size() < 3) return;
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    FillSdf(
        static_cast<int>(minX) - 1, static_cast<int>(minY) - 1, static_cast<int>(maxX) + 2, static_cast<int>(maxY) + 2,
        [&](float px, float py) { return SdPolygon(px, py, points); }, [=](float, float) { return c; });
}

void Image::Glow(float cx, float cy, float radius, Color c, float falloff) {
    int x0 = std::max(0, static_cast<int>(cx - radius)), x1 = std::min(width, static_cast<int>(cx + radius) + 1);
    int y0 = std::max(0, static_cast<int>(cy - radius)), y1 = std::min(height, static_cast<int>(cy + radius) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) / radius;
            if (d >= 1) continue;
            // Strength falls from 1 at the centre to 0 at the radius, and a larger `falloff` pulls
            // the light inward: halfway out, a falloff of 2 leaves 0.25.
            At(x, y) = Over(At(x, y), c, std::pow(1 - d, falloff));
        }
    }
}

void Image::VerticalGradient(Color top, Color bottom) {
    for (int y = 0; y < height; ++y) {
        // Dividing by height - 1 makes the last row exactly `bottom`. An image one row high takes
        // `top`.
        Color c = Lerp(top, bottom, height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0);
        for (int x = 0; x < width; ++x) At(x, y) = c;
    }
}

void Image::Draw(const Image& src, float x, float y, float scale, Color tint) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    int x1 = static_cast<int>(std::ceil(x + static_cast<float>(src.width) * scale));
    int y1 = static_cast<int>(std::ceil(y + static_cast<float>(src.height) * scale));
    for (int py = std::max(0, y0); py < std::min(height, y1); ++py) {
        for (int px = std::max(0, x0); px < std::min(width, x1); ++px) {
            float sx = (static_cast<float>(px) + 0.5f - x) / scale, sy = (static_cast<float>(py) + 0.5f - y) / scale;
            if (sx < 0 || sy < 0 || sx >= static_cast<float>(src.width) || sy >= static_cast<float>(src.height))
                continue;
            Color s = scale == 1 ? src.At(static_cast<int>(sx), static_cast<int>(sy)) : src.Sample(sx, sy);
            s = {s.r * tint.r, s.g * tint.g, s.b * tint.b, s.a * tint.a};
            At(px, py) = Over(At(px, py), s);
        }
    }
}

void Image::BoxBlur(int radius, int passes) {
    if (radius <= 0) return;
    std::vector<Color> tmp(pixels.size());
    auto pass = [&](bool horizontal) {
        int len = horizontal ? width : height, lines = horizontal ? height : width;
        for (int l = 0; l < lines; ++l) {
            auto idx = [&](int i) {
                i = std::clamp(i, 0, len - 1);
                return horizontal ? static_cast<std::size_t>(l) * width + i : static_cast<std::size_t>(i) * width + l;
            };
            // Blur premultiplied values so transparent pixels do not darken edges.
            float sr = 0, sg = 0, sb = 0, sa = 0;
            for (int i = -radius; i <= radius; ++i) {
                const Color& c = pixels[idx(i)];
                sr += c.r * c.a;
                sg += c.g * c.a;
                sb += c.b * c.a;
                sa += c.a;
            }
            float n = static_cast<float>(2 * radius + 1);
            for (int i = 0; i < len; ++i) {
                Color& o = tmp[idx(i)];
                o.a = sa / n;
                if (sa > 0) {
                    o.r = sr / sa;
                    o.g = sg / sa;
                    o.b = sb / sa;
                } else {
                    o.r = o.g = o.b = 0;
                }
                const Color& add = pixels[idx(i + radius + 1)];
                const Color& sub = pixels[idx(i - radius)];
                sr += add.r * add.a - sub.r * sub.a;
                sg += add.g * add.a - sub.g * sub.a;
                sb += add.b * add.a - sub.b * sub.a;
                sa += add.a - sub.a;
            }
        }
        pixels.swap(tmp);
    };
    for (int p = 0; p < passes; ++p) {
        pass(true);
        pass(false);
    }
}

// The rectangle may reach outside the image; pixels there keep the default fill of a new Image.
Image Image::Cropped(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if (x + px >= 0 && y + py >= 0 && x + px < width && y + py < height) out.At(px, py) = At(x + px, y + py);
    return out;
}

Image Image::Resized(int w, int h) const {
    Image out(w, h);
    float sx = static_cast<float>(width) / static_cast<float>(w),
          sy = static_cast<float>(height) / static_cast<float>(h);
    // Box-filter downscale (averaging every covered source pixel) keeps small icons crisp.
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            if (sx <= 1 && sy <= 1) {
                out.At(px, py) = Sample((static_cast<float>(px) + 0.5f) * sx, (static_cast<float>(py) + 0.5f) * sy);
                continue;
            }
            int ax = static_cast<int>(static_cast<float>(px) * sx),
                bx = std::max(ax + 1, static_cast<int>(static_cast<float>(px + 1) * sx));
            int ay = static_cast<int>(static_cast<float>(py) * sy),
                by = std::max(ay + 1, static_cast<int>(static_cast<float>(py + 1) * sy));
            float r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int yy = ay; yy < by && yy < height; ++yy)
                for (int xx = ax; xx < bx && xx < width; ++xx) {
                    const Color& c = At(xx, yy);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                    n += 1;
                }
            out.At(px, py) = a > 0 ? Color{r / a, g / a, b / a, a / n} : Color{0, 0, 0, 0};
        }
    }
    return out;
}

std::vector<std::uint8_t> Image::ToRgba8() const {
    std::vector<std::uint8_t> out(pixels.size() * 4);
    auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * width + x;
            Color c = pixels[i];
            // Catches exactly the alphas that would round to byte 0.
            if (c.a * 255.0f < 0.5f) {
                // A fully transparent pixel takes the colour of a visible neighbour, so that filtering
                // in the renderer does not pull dark fringes into edges; elsewhere it stores black,
                // which costs no bytes.
                c = {0, 0, 0, 0};
                for (int dy = -1; dy <= 1 && c.a == 0; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const Color& n = At(nx, ny);
                        if (n.a * 255.0f >= 0.5f) {
                            // The tiny alpha only marks that a neighbour was found and ends the
                            // outer loop, as the break leaves just the inner one. It is reset to 0
                            // below.
                            c = {n.r, n.g, n.b, 1e-6f};
                            break;
                        }
                    }
                c.a = 0;
            }
            out[i * 4 + 0] = q(c.r);
            out[i * 4 + 1] = q(c.g);
            out[i * 4 + 2] = q(c.b);
            out[i * 4 + 3] = q(c.a);
        }
    }
    return out;
}

}  // namespace kv::artgen
