/*
 * Builds triangle meshes for the primitives and for extruded outlines, and measures their extents.
 * Each factory fills a Builder: it adds vertices first, then names them by index in triangles or
 * quads. Builder::Triangle reads the stored positions to settle the winding, so the vertices must
 * already be there, but a factory need only give corners in ring order and sensible normals.
 * Finish then measures the mesh and hands it to the caller.
 */
#include "engine/render/Mesh.h"

#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <cmath>

namespace kv {

// Transforms all eight corners, because after a rotation any of them may be the extreme one. The
// result encloses the turned box and can be larger than it: a unit cube turned 45 degrees about y
// becomes about 1.414 wide in x and z.
Bounds Bounds::Transformed(const Mat4& m) const {
    // Starts inside out, so the first corner replaces both limits.
    Bounds out{Vec3{INFINITY}, Vec3{-INFINITY}};
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one axis: i = 5 (binary 101) gives max.x, min.y, max.z.
        Vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        Vec3 p = Vec3(m * Vec4(corner, 1));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

// Clamping gives the box's nearest point to `p`. For a box from 0 to 1 and p = (3, 0.5, 0.5) that
// is (1, 0.5, 0.5), so the distance is 2.
float Bounds::Distance(const Vec3& p) const { return glm::length(p - glm::clamp(p, min, max)); }

// Runs before the members are destroyed, so the backend still sees the GPU handles.
Mesh::~Mesh() { RenderBackend::ReleaseMesh(*this); }

// The longest edge comes from the triangles, while the bounds take in every vertex, even one that
// no triangle uses.
void Mesh::RecalculateBounds() {
    longestEdge_ = 0;
    if (vertices.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Written as t + 2 < size so that an incomplete last triple is left out and an empty list does
    // not underflow.
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = indices[t + static_cast<size_t>(e)], b = indices[t + static_cast<size_t>((e + 1) % 3)];
            // Indices past the end of the vertices are skipped rather than read, since both lists
            // are public and may be out of step.
            if (a < vertices.size() && b < vertices.size())
                longestEdge_ = std::max(longestEdge_, glm::length(vertices[a].position - vertices[b].position));
        }
    // Starts from a real vertex, not from zero, so a mesh far from the origin does not get a box
    // stretched to it.
    bounds_ = Bounds{vertices[0].position, vertices[0].position};
    for (const Vertex& v : vertices) {
        bounds_.min = glm::min(bounds_.min, v.position);
        bounds_.max = glm::max(bounds_.max, v.position);
    }
}

namespace {

// Collects triangles, turning each so that its front faces `outward` (clockwise rule, see Mesh.h).
struct Builder {
    // Owned here until Finish moves it out; the Builder cannot be used after that.
    std::unique_ptr<Mesh> mesh = std::make_unique<Mesh>();

    // Vertices are never merged: corners that share a position but need different normals or uvs
    // are added once for each.
    uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        mesh->vertices.push_back(Vertex{p, n, uv});
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
        const auto& v = mesh->vertices;
        // The cross product points out of the front face; if it disagrees with `outward`, swapping
        // b and c reverses it. Its length is twice the area, so the test below drops triangles
        // smaller than about 5e-8 square units.
        Vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(n, n) < 1e-14f) return;  // degenerate (a pole of a sphere)
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    }
    // A quad of four vertex indices in ring order, facing the average of its vertex normals.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        const auto& v = mesh->vertices;
        // The sum is not normalised, as Triangle uses only the sign of its dot product.
        Vec3 outward = v[a].normal + v[b].normal + v[c].normal + v[d].normal;
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    // A flat rectangle centred at `center` facing `n`, `up` in its plane, sizes along right and up.
    void Face(Vec3 center, Vec3 n, Vec3 up, Vec2 size) {
        // `n` and `up` must be unit length and perpendicular, or the sizes come out wrong. For n =
        // (0, 0, -1) and up = (0, 1, 0) this gives (1, 0, 0), so u grows towards +x.
        Vec3 right = glm::cross(n, up);
        Vec3 hr = right * (size.x * 0.5f), hu = up * (size.y * 0.5f);
        uint32_t bl = Add(center - hr - hu, n, {0, 0});
        uint32_t tl = Add(center - hr + hu, n, {0, 1});
        uint32_t tr = Add(center + hr + hu, n, {1, 1});
        uint32_t br = Add(center + hr - hu, n, {1, 0});
        Quad(bl, tl, tr, br);
    }
    std::unique_ptr<Mesh> Finish() {
        mesh->RecalculateBounds();
        // The move must be spelled out: `mesh` is a member, not a local, and a unique_ptr cannot
        // be copied.
        return std::move(mesh);
    }
};

// A latitude-longitude sphere whose upper half is lifted by `lift` and lower half lowered by it
// (lift 0: a sphere; lift > 0: a capsule). `stacks` must be even.
std::unique_ptr<Mesh> RoundBody(float radius, float lift, int slices, int stacks) {
    slices = std::max(slices, 3);
    // Rounded up to even (5 becomes 6) so that ring `half` falls exactly on the equator.
    stacks = std::max(stacks + (stacks & 1), 2);
    Builder b;
    const int half = stacks / 2;
    float totalHeight = 2 * radius + 2 * lift;
    // Rings bottom to top; the equator appears twice when lifted so the straight part has its own rings.
    std::vector<std::pair<float, float>> rings;  // (latitude radians, vertical offset)
    for (int i = 0; i <= stacks; ++i) {
        float lat = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(stacks);
        if (i < half) rings.emplace_back(lat, -lift);
        else if (i == half) {
            // With a lift the equator is stored at both offsets, and the quads between the two
            // form the straight side. A capsule of 8 stacks thus has 10 rings, a sphere of 8
            // stacks has 9.
            rings.emplace_back(lat, -lift);
            if (lift > 0) rings.emplace_back(lat, lift);
            else rings.back().second = 0;
        } else rings.emplace_back(lat, lift);
    }
    std::vector<uint32_t> first;
    for (auto [lat, offset] : rings) {
        first.push_back(static_cast<uint32_t>(b.mesh->vertices.size()));
        // The last column repeats the first position with u = 1, so the texture does not run
        // backwards across the seam.
        for (int j = 0; j <= slices; ++j) {
            float lon = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
            Vec3 n{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
            Vec3 p = n * radius + Vec3{0, offset, 0};
            // v is the height as a fraction of the whole: with radius 0.5 and lift 0.5, y = 0.5
            // gives (0.5 + 1) / 2 = 0.75.
            b.Add(p, n, {static_cast<float>(j) / static_cast<float>(slices), (p.y + totalHeight / 2) / totalHeight});
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int j = 0; j < slices; ++j) {
            uint32_t a = first[r] + j, c = first[r + 1] + j;
            // At a pole two of the corners coincide, so Triangle drops one half of the quad and
            // keeps the other.
            b.Quad(a, c, c + 1, a + 1);
        }
    return b.Finish();
}

// Twice the signed area of a polygon (positive when counter-clockwise in x-y).
float SignedArea2(std::span<const Vec2> poly) {
    // Shoelace sum: the unit square (0,0), (1,0), (1,1), (0,1) gives 2.
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2& p = poly[i];
        const Vec2& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

// Expects a, b, c counter-clockwise. Points on the border count as inside, so a vertex lying on an
// ear's cut line blocks that ear.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto side = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a counter-clockwise polygon; returns index triples.
std::vector<uint32_t> Triangulate(std::span<const Vec2> poly) {
    std::vector<uint32_t> remaining(poly.size()), out;
    for (size_t i = 0; i < poly.size(); ++i) remaining[i] = static_cast<uint32_t>(i);
    size_t guard = 0;
    // Each round clips one ear or ends the loop, so n points give n - 2 triangles when every round
    // finds one.
    while (remaining.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (size_t i = 0; i < remaining.size(); ++i) {
            uint32_t ia = remaining[(i + remaining.size() - 1) % remaining.size()], ib = remaining[i],
                     ic = remaining[(i + 1) % remaining.size()];
            Vec2 a = poly[ia], bb = poly[ib], c = poly[ic];
            // A straight corner gives 0 and is passed over too, as its triangle would have no
            // area.
            if ((bb.x - a.x) * (c.y - a.y) - (bb.y - a.y) * (c.x - a.x) <= 0) continue;  // reflex corner
            // The ear's own corners are excluded by index below, because InTriangle would report
            // them as inside.
            bool empty = true;
            for (uint32_t k : remaining)
                if (k != ia && k != ib && k != ic && InTriangle(poly[k], a, bb, c)) empty = false;
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Erasing keeps the ring order; the scan then restarts, since both neighbours now have
            // different corners.
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon: keep what was clipped
    }
    if (remaining.size() == 3) out.insert(out.end(), remaining.begin(), remaining.end());
    return out;
}

}  // namespace

std::unique_ptr<Mesh> Mesh::Box(Vec3 size) {
    Builder b;
    Vec3 h = size * 0.5f;
    // Face takes the size along cross(n, up) first, which is the z axis for the two x faces.
    b.Face({h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, {size.z, size.y});
    b.Face({-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {size.z, size.y});
    // The y faces need an `up` along z, as one along y would be parallel to the normal and make
    // `right` zero.
    b.Face({0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, {size.x, size.z});
    b.Face({0, -h.y, 0}, {0, -1, 0}, {0, 0, -1}, {size.x, size.z});
    b.Face({0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, {size.x, size.y});
    b.Face({0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, {size.x, size.y});
    return b.Finish();
}

std::unique_ptr<Mesh> Mesh::Plane(Vec2 size, int segments) {
    segments = std::max(segments, 1);
    Builder b;
    for (int i = 0; i <= segments; ++i)
        for (int j = 0; j <= segments; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(segments),
                  v = static_cast<float>(i) / static_cast<float>(segments);
            b.Add({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    // Must match the row-by-row order in which the vertices were added, segments + 1 to a row.
    auto at = [&](int i, int j) { return static_cast<uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < segments; ++j) b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    return b.Finish();
}

std::unique_ptr<Mesh> Mesh::Quad(Vec2 size) {
    Builder b;
    b.Face({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, size);
    return b.Finish();
}

std::unique_ptr<Mesh> Mesh::Sphere(float radius, int slices, int stacks) {
    return RoundBody(radius, 0, slices, stacks);
}

std::unique_ptr<Mesh> Mesh::Capsule(float radius, float height, int slices, int stacks) {
    // `height` includes both caps: height 2 and radius 0.5 leave a lift of 0.5. A height below the
    // diameter gives a plain sphere.
    return RoundBody(radius, std::max(0.0f, height / 2 - radius), slices, stacks);
}

std::unique_ptr<Mesh> Mesh::Cylinder(float radius, float height, int slices) {
    slices = std::max(slices, 3);
    Builder b;
    float h = height / 2;
    uint32_t side = static_cast<uint32_t>(b.mesh->vertices.size());
    for (int j = 0; j <= slices; ++j) {
        float lon = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
        Vec3 n{std::sin(lon), 0, std::cos(lon)};
        float u = static_cast<float>(j) / static_cast<float>(slices);
        // Column j puts its bottom vertex at side + 2j and its top one right after it, which the
        // quads below rely on.
        b.Add(n * radius + Vec3{0, -h, 0}, n, {u, 0});
        b.Add(n * radius + Vec3{0, h, 0}, n, {u, 1});
    }
    for (int j = 0; j < slices; ++j) {
        uint32_t a = side + 2 * j;
        b.Quad(a, a + 1, a + 3, a + 2);
    }
    for (float y : {-h, h}) {
        Vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        // The caps get vertices of their own, since the rim needs a vertical normal here and a
        // sideways one on the wall.
        uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        uint32_t ring = static_cast<uint32_t>(b.mesh->vertices.size());
        for (int j = 0; j <= slices; ++j) {
            float lon = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
            b.Add({std::sin(lon) * radius, y, std::cos(lon) * radius}, n,
                  {0.5f + std::sin(lon) * 0.5f, 0.5f + std::cos(lon) * 0.5f});
        }
        // The same corner order serves both caps; Triangle turns it for one of them according to
        // `n`.
        for (int j = 0; j < slices; ++j) b.Triangle(centre, ring + j, ring + j + 1, n);
    }
    return b.Finish();
}

std::unique_ptr<Mesh> Mesh::Extrude(std::span<const Vec2> outline, float depth) {
    if (outline.size() < 3) return nullptr;
    std::vector<Vec2> poly(outline.begin(), outline.end());
    float area = SignedArea2(poly);
    // An outline whose points all lie on one line encloses nothing, so it gives null as well.
    if (std::abs(area) < 1e-12f) return nullptr;
    // Triangulate and the wall normals below both rely on counter-clockwise order.
    if (area < 0) std::reverse(poly.begin(), poly.end());
    Builder b;
    float hz = depth / 2;
    Vec2 lo = poly[0], hi = poly[0];
    for (Vec2 p : poly) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Vec2 extent = glm::max(hi - lo, Vec2{1e-6f});
    std::vector<uint32_t> tris = Triangulate(poly);
    for (float z : {-hz, hz}) {
        Vec3 n{0, 0, z < 0 ? -1.0f : 1.0f};
        uint32_t base = static_cast<uint32_t>(b.mesh->vertices.size());
        for (Vec2 p : poly) b.Add({p.x, p.y, z}, n, (p - lo) / extent);
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            b.Triangle(base + tris[t], base + tris[t + 1], base + tris[t + 2], n);
    }
    float run = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        Vec2 edge = q - p;
        float len = glm::length(edge);
        // A repeated point gives an edge without a direction, hence no normal.
        if (len < 1e-9f) continue;
        Vec3 n{edge.y / len, -edge.x / len, 0};  // outward for a counter-clockwise outline
        // Each wall has four vertices of its own, which keeps the corners sharp. u is the distance
        // along the outline in mesh units, while v goes from 0 to 1: a 2 x 1 rectangle has its
        // walls start at u = 0, 2, 3 and 5.
        uint32_t a = b.Add({p.x, p.y, -hz}, n, {run, 0});
        uint32_t c = b.Add({p.x, p.y, hz}, n, {run, 1});
        uint32_t d = b.Add({q.x, q.y, hz}, n, {run + len, 1});
        uint32_t e = b.Add({q.x, q.y, -hz}, n, {run + len, 0});
        b.Quad(a, c, d, e);
        run += len;
    }
    return b.Finish();
}

void RegisterBuiltinMeshes(AssetCatalog& catalog) {
    auto add = [&](const char* name, std::unique_ptr<Mesh> mesh) {
        mesh->SetName(name);
        catalog.Add(std::move(mesh));
    };
    add("Box", Mesh::Box());
    // A second mesh with the same shape, not another name for the first.
    add("Cube", Mesh::Box());
    add("Plane", Mesh::Plane());
    add("Quad", Mesh::Quad());
    add("Sphere", Mesh::Sphere());
    add("Cylinder", Mesh::Cylinder());
    add("Capsule", Mesh::Capsule());
}

}  // namespace kv
