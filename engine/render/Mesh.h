// Mesh: triangles with positions, normals and uvs, built from primitives or an extruded outline.
//
// Winding: a triangle's front face is the one from which its corners run clockwise (the usual
// rule of a left-handed world); equivalently cross(b - a, c - a) points out of the front face.
// Primitive sizes follow the common unit conventions: Box 1 x 1 x 1, Plane 10 x 10 in x/z facing
// +y, Quad 1 x 1 in x/y facing -z, Sphere diameter 1, Cylinder diameter 1 and height 2, Capsule
// diameter 1 and height 2, all centred on the origin.
#pragma once

#include "engine/core/Asset.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kv {

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
};

// Axis-aligned bounding box.
struct Bounds {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
    // The box around this box after `m` (a local-to-world matrix).
    Bounds Transformed(const Mat4& m) const;
    // Distance from `p` to the box (0 inside).
    float Distance(const Vec3& p) const;
};

class Mesh : public Asset {
public:
    static constexpr const char* kKindName = "mesh";

    Mesh() = default;
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    const Bounds& GetBounds() const { return bounds_; }
    // The longest edge of any triangle, in the mesh's own units.
    float LongestEdge() const { return longestEdge_; }
    // Measures the bounds and the longest edge again from the vertices and indices.
    void RecalculateBounds();
    size_t TriangleCount() const { return indices.size() / 3; }
    // Call after editing vertices or indices so that the GPU copy is rebuilt.
    void MarkChanged() {
        ++version_;
        RecalculateBounds();
    }

    static std::unique_ptr<Mesh> Box(Vec3 size = Vec3{1});
    static std::unique_ptr<Mesh> Plane(Vec2 size = Vec2{10}, int segments = 10);
    static std::unique_ptr<Mesh> Quad(Vec2 size = Vec2{1});
    static std::unique_ptr<Mesh> Sphere(float radius = 0.5f, int slices = 24, int stacks = 16);
    static std::unique_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int slices = 24);
    static std::unique_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int slices = 24, int stacks = 8);
    // A prism: the closed outline (x, y, either winding, no self-crossing) extruded along z from
    // -depth/2 to +depth/2, capped at both ends. Null for fewer than three points.
    static std::unique_ptr<Mesh> Extrude(std::span<const Vec2> outline, float depth);

    // --- renderer side (web build)
    uint32_t gpuVao = 0, gpuVbo = 0, gpuIbo = 0;
    uint32_t uploadedVersion = 0;
    uint32_t Version() const { return version_; }

private:
    Bounds bounds_;
    float longestEdge_ = 0;
    uint32_t version_ = 1;
};

// Adds the primitives by their scene-data names: "Box" (also "Cube"), "Plane", "Quad", "Sphere",
// "Cylinder", "Capsule". Existing meshes of those names are replaced.
void RegisterBuiltinMeshes(AssetCatalog& catalog);

}  // namespace kv
