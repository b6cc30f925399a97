/*
 * Tests a world-space shape against a ray, a swept sphere or another shape. Boxes are mostly
 * handled by moving the other operand into the box's frame, where the box is axis-aligned and
 * centred on the origin; spheres and capsules reduce to the distance from a core segment compared
 * with a radius. Distances stay squared until a real length is needed. The ray and penetration
 * tests write their out parameters only on the way to a true result, so callers must not read them
 * after false.
 */
#include "engine/physics/Geometry.h"

#include <limits>

namespace kv::physics {
namespace {

// Penetration ignores contacts shallower than this, so a sphere just pushed out by the reported
// depth is not reported again because of rounding.
constexpr float kHair = 1e-5f;

float Dot(const Vec3& x, const Vec3& y) { return glm::dot(x, y); }
float LengthSq(const Vec3& v) { return glm::dot(v, v); }

// The box is centred on the origin with half extents h. Clamping p gives the box's closest point,
// so a point inside yields 0.
float PointBoxSq(const Vec3& p, const Vec3& h) {
    Vec3 q = glm::clamp(p, -h, h);
    return LengthSq(p - q);
}

// The squared distance from a point moving along p0-p1 to a box is convex in the segment
// parameter, so a golden-section search finds the minimum without case analysis.
float SegmentBoxSq(const Vec3& p0, const Vec3& p1, const Vec3& h, float& tBest) {
    // Each step keeps 0.618 of the bracket and reuses one of the two probes, so it costs one new
    // evaluation. From a width of 1 the 1e-6 limit is reached after about 29 steps, before the cap
    // of 40.
    constexpr float kInvPhi = 0.6180339887f;
    Vec3 d = p1 - p0;
    auto f = [&](float t) { return PointBoxSq(p0 + d * t, h); };
    float lo = 0, hi = 1;
    if (LengthSq(d) < 1e-12f) {
        tBest = 0;
        return f(0);
    }
    float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = f(x2);
        }
    }
    tBest = 0.5f * (lo + hi);
    float best = f(tBest);
    // The ends are candidates too (the search brackets the interior).
    float f0 = f(0), fEnd = f(1);
    // The midpoint of the last bracket stops just short of 0 or 1, so a segment whose nearest
    // point is an end gets its exact t here.
    if (f0 < best) tBest = 0, best = f0;
    if (fEnd < best) tBest = 1, best = fEnd;
    return best;
}

// Solves t² + 2bt + cc = 0, which needs d to be unit length. For a sphere of radius 1 at the
// origin and a ray from z = -5 along +z: b = -5, cc = 24, disc = 1, t = 4. Only the nearer root is
// tried, so an origin inside gives a negative t and no hit.
bool RaySphere(const Vec3& c, float r, const Vec3& o, const Vec3& d, float& t) {
    Vec3 m = o - c;
    float b = Dot(m, d);
    float cc = Dot(m, m) - r * r;
    if (cc > 0 && b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

bool BoxBoxSat(const Shape& x, const Shape& y) {
    // Separating axis test over the 15 candidate axes.
    Vec3 t = y.center - x.center;
    float r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Dot(x.axis[i], y.axis[j]);
            // The padding matters when two edges are nearly parallel: their cross product is
            // almost zero, both sides of the edge test shrink to rounding noise, and such an axis
            // could falsely separate overlapping boxes.
            ar[i][j] = std::abs(r[i][j]) + 1e-6f;
        }
    float tl[3] = {Dot(t, x.axis[0]), Dot(t, x.axis[1]), Dot(t, x.axis[2])};
    const Vec3& ha = x.half;
    const Vec3& hb = y.half;
    for (int i = 0; i < 3; ++i) {
        float ra = ha[i], rb = hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2];
        // Strictly greater, so boxes that just touch count as overlapping.
        if (std::abs(tl[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j], rb = hb[j];
        if (std::abs(tl[0] * r[0][j] + tl[1] * r[1][j] + tl[2] * r[2][j]) > ra + rb) return false;
    }
    // The axes x.axis[i] cross y.axis[j] are not normalised; distance and radii scale by the same
    // factor, so the comparison still holds.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
            float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
            float dist = std::abs(tl[i2] * r[i1][j] - tl[i1] * r[i2][j]);
            if (dist > ra + rb) return false;
        }
    return true;
}

}  // namespace

Aabb Shape::Bounds() const {
    if (IsBox()) {
        Vec3 e{0};
        // Each axis adds its absolute reach. A cube with half extents 1 turned 45 degrees about y
        // reaches 0.707 + 0.707 = 1.414 along x.
        for (int i = 0; i < 3; ++i) e += glm::abs(axis[i]) * half[i];
        return Aabb{center - e, center + e};
    }
    return Aabb{glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius)};
}

// Dot products undo the rotation only because the axes are unit length and mutually perpendicular.
Vec3 Shape::ToLocal(const Vec3& p) const {
    Vec3 d = p - center;
    return Vec3{Dot(d, axis[0]), Dot(d, axis[1]), Dot(d, axis[2])};
}

// The centre is not added, so this suits normals, not points.
Vec3 Shape::ToWorldDirection(const Vec3& l) const { return axis[0] * l.x + axis[1] * l.y + axis[2] * l.z; }

bool Shape::Contains(const Vec3& p) const {
    if (IsBox()) {
        Vec3 l = glm::abs(ToLocal(p));
        return l.x <= half.x + 1e-6f && l.y <= half.y + 1e-6f && l.z <= half.z + 1e-6f;
    }
    return LengthSq(p - ClosestOnSegment(a, b, p)) <= radius * radius + 1e-9f;
}

Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    Vec3 ab = b - a;
    float len2 = LengthSq(ab);
    if (len2 < 1e-12f) return a;
    float t = Clamp01(Dot(p - a, ab) / len2);
    return a + ab * t;
}

float SegmentSegment(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1, Vec3& onP, Vec3& onQ) {
    Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0, t = 0;
    // Zero-length segments are split off first, because the general case divides by a and e.
    if (a <= 1e-12f && e <= 1e-12f) {
        onP = p0;
        onQ = q0;
        return LengthSq(p0 - q0);
    }
    if (a <= 1e-12f) {
        t = Clamp01(f / e);
    } else {
        float c = Dot(d1, r);
        if (e <= 1e-12f) {
            s = Clamp01(-c / a);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments make denom 0, so s starts at 0 and the clamping below corrects it.
            // With p from (0,0,0) to (2,0,0) and q from (5,1,0) to (7,1,0), t = -10/4 is clamped
            // to 0, then s = 10/4 is clamped to 1, giving a squared distance of 10.
            s = denom > 1e-12f ? Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
    return LengthSq(onP - onQ);
}

bool RayShape(const Shape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& t, Vec3& normal) {
    if (s.Contains(origin)) return false;
    if (s.IsBox()) {
        Vec3 o = s.ToLocal(origin);
        Vec3 d{Dot(dir, s.axis[0]), Dot(dir, s.axis[1]), Dot(dir, s.axis[2])};
        // Keeps the latest entry and the earliest exit over the three slabs. With half extents 1,
        // an origin at x = -3 and a direction of +x, the entry is 2, the exit 4 and the normal -x.
        float tmin = -std::numeric_limits<float>::infinity();
        float tmax = std::numeric_limits<float>::infinity();
        int enterAxis = -1;
        float enterSign = 0;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to a slab either misses outright or is not limited by it; dividing
            // would be meaningless.
            if (std::abs(d[i]) < 1e-12f) {
                if (std::abs(o[i]) > s.half[i]) return false;
                continue;
            }
            float t1 = (-s.half[i] - o[i]) / d[i];
            float t2 = (s.half[i] - o[i]) / d[i];
            float sign = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1;
            }
            if (t1 > tmin) {
                tmin = t1;
                enterAxis = i;
                enterSign = sign;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        if (enterAxis < 0 || tmin < 0 || tmin > maxDistance) return false;
        t = tmin;
        normal = s.axis[enterAxis] * enterSign;
        return true;
    }
    // Swept sphere: the two end spheres and the cylinder between them.
    float best = std::numeric_limits<float>::infinity();
    Vec3 bestNormal{0};
    float ts = 0;
    if (RaySphere(s.a, s.radius, origin, dir, ts) && ts < best) {
        best = ts;
        bestNormal = Normalized(origin + dir * ts - s.a);
    }
    if (s.b != s.a && RaySphere(s.b, s.radius, origin, dir, ts) && ts < best) {
        best = ts;
        bestNormal = Normalized(origin + dir * ts - s.b);
    }
    Vec3 axisVec = s.b - s.a;
    float len = Length(axisVec);
    if (len > 1e-6f) {
        Vec3 u = axisVec / len;
        // Dropping the part along the axis turns the cylinder into a circle in the plane across
        // it, while t keeps its meaning along the full ray.
        Vec3 dp = dir - u * Dot(dir, u);
        Vec3 m = origin - s.a;
        Vec3 mp = m - u * Dot(m, u);
        float A = Dot(dp, dp), B = Dot(mp, dp), C = Dot(mp, mp) - s.radius * s.radius;
        float disc = B * B - A * C;
        if (A > 1e-12f && disc >= 0) {
            float tc = (-B - std::sqrt(disc)) / A;
            Vec3 p = origin + dir * tc;
            float along = Dot(p - s.a, u);
            // Only the side between the two end spheres counts; beyond it the infinite cylinder is
            // not part of the shape.
            if (tc >= 0 && along >= 0 && along <= len && tc < best) {
                best = tc;
                bestNormal = Normalized(p - (s.a + u * along));
            }
        }
    }
    if (best > maxDistance) return false;
    t = best;
    normal = bestNormal;
    return true;
}

bool Penetration(const Vec3& a, const Vec3& b, float r, const Shape& s, Vec3& normal, float& depth) {
    if (s.IsBox()) {
        Vec3 p0 = s.ToLocal(a), p1 = s.ToLocal(b);
        float t = 0;
        float d2 = SegmentBoxSq(p0, p1, s.half, t);
        if (d2 > 1e-12f) {
            float d = std::sqrt(d2);
            if (d >= r - kHair) return false;
            Vec3 q = p0 + (p1 - p0) * t;
            Vec3 c = glm::clamp(q, -s.half, s.half);
            // q - c has length d, so dividing gives a unit normal, which is then rotated back to
            // world space.
            normal = s.ToWorldDirection((q - c) / d);
            depth = r - d;
            return true;
        }
        // The core segment reaches into the box: push out through the face that needs the least.
        depth = std::numeric_limits<float>::infinity();
        for (int i = 0; i < 3; ++i) {
            float lo = std::min(p0[i], p1[i]), hi = std::max(p0[i], p1[i]);
            // Push along +axis that lifts the lowest end to half + r. With half 1, r 0.5 and a
            // segment spanning 0.8 to 2.8, plus is 0.7 and minus is 4.3, so the push goes along
            // +axis.
            float plus = s.half[i] + r - lo;
            float minus = s.half[i] + r + hi;
            if (plus < depth) {
                depth = plus;
                normal = s.axis[i];
            }
            if (minus < depth) {
                depth = minus;
                normal = -s.axis[i];
            }
        }
        return true;
    }
    Vec3 pa, pb;
    float d2 = SegmentSegment(a, b, s.a, s.b, pa, pb);
    float reach = r + s.radius;
    if (d2 >= (reach - kHair) * (reach - kHair)) return false;
    float d = std::sqrt(d2);
    // Core segments that cross leave no direction to normalise, so up is used.
    normal = d > 1e-6f ? (pa - pb) / d : kUp;
    depth = reach - d;
    return true;
}

bool Overlap(const Shape& x, const Shape& y) {
    if (x.IsBox() && y.IsBox()) return BoxBoxSat(x, y);
    if (x.IsBox() || y.IsBox()) {
        const Shape& box = x.IsBox() ? x : y;
        const Shape& sw = x.IsBox() ? y : x;
        float t = 0;
        // Moving both ends into the box's frame preserves distances, so the world-space radius
        // applies unchanged.
        return SegmentBoxSq(box.ToLocal(sw.a), box.ToLocal(sw.b), box.half, t) < sw.radius * sw.radius;
    }
    Vec3 p, q;
    float reach = x.radius + y.radius;
    return SegmentSegment(x.a, x.b, y.a, y.b, p, q) < reach * reach;
}

}  // namespace kv::physics
