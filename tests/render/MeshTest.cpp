/*
 * Checks generated meshes by measuring their geometry instead of comparing stored vertex lists.
 * Each primitive is built, its bounds and sizes are compared, and its triangles are walked through
 * the index list to test which way they face. Extruded outlines are judged by the area of their
 * caps, in both winding directions, and outlines without area must give no mesh. The last tests
 * cover moving and measuring bounds and finding the built-in meshes in a catalog.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace kv {
namespace {

// Compares each axis on its own, so a failure shows which one is off.
void ExpectVec(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The mesh is made by a function, so it is built inside the loop, where a failure is reported
// under the case's name.
struct PrimitiveCase {
    const char* name;
    std::function<std::unique_ptr<Mesh>()> make;
    Vec3 min, max;
    size_t vertices, triangles;  // 0: not checked (depends on tessellation)
    bool closed;                 // a solid: every triangle faces away from the centre
};

TEST(Mesh, PrimitivesHaveTheirBoundsUnitNormalsAndOutwardWinding) {
    // A box has four vertices per face, 6 * 4 = 24, since corners cannot share a normal across
    // flat faces. The plane is 10 x 10 cells: 11 * 11 = 121 vertices and 10 * 10 * 2 = 200
    // triangles.
    const PrimitiveCase cases[] = {
        {"Box", [] { return Mesh::Box(); }, Vec3{-0.5f}, Vec3{0.5f}, 24, 12, true},
        {"Box 2x1x4",
         [] {
             return Mesh::Box({2, 1, 4});
         },
         {-1, -0.5f, -2},
         {1, 0.5f, 2},
         24,
         12,
         true},
        {"Plane", [] { return Mesh::Plane(); }, {-5, 0, -5}, {5, 0, 5}, 121, 200, false},
        {"Quad", [] { return Mesh::Quad(); }, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 4, 2, false},
        {"Sphere", [] { return Mesh::Sphere(); }, Vec3{-0.5f}, Vec3{0.5f}, 0, 0, true},
        {"Cylinder", [] { return Mesh::Cylinder(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 0, 0, true},
        {"Capsule", [] { return Mesh::Capsule(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        ASSERT_TRUE(mesh);
        ExpectVec(mesh->GetBounds().min, c.min, "min");
        ExpectVec(mesh->GetBounds().max, c.max, "max");
        if (c.vertices) {
            EXPECT_EQ(mesh->vertices.size(), c.vertices);
        }
        if (c.triangles) {
            EXPECT_EQ(mesh->TriangleCount(), c.triangles);
        }
        // This and the index check below are ASSERTs because the triangle loop reads three indices
        // at a time and uses them as subscripts.
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        for (const Vertex& v : mesh->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
        int inward = 0, againstNormals = 0;
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            const Vertex& a = mesh->vertices[mesh->indices[t]];
            const Vertex& b = mesh->vertices[mesh->indices[t + 1]];
            const Vertex& d = mesh->vertices[mesh->indices[t + 2]];
            // The cross product points out of the front face and its length is twice the area. A
            // triangle without area gives 0, which the <= 0 tests count as wrong too.
            Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++againstNormals;
            // The primitives are centred on the origin, so the centroid doubles as the outward
            // direction. A flat mesh through the origin would give 0 here, which is why Plane and
            // Quad are not marked closed.
            Vec3 centroid = (a.position + b.position + d.position) / 3.0f;
            if (c.closed && glm::dot(face, centroid) <= 0) ++inward;
        }
        EXPECT_EQ(againstNormals, 0) << "triangles whose front face disagrees with their normals";
        EXPECT_EQ(inward, 0) << "triangles facing into the solid";
    }
}

// Adds up the triangles whose three corners lie at z and whose first normal points mostly along z.
// Side walls run from one cap to the other, so they drop out.
float CapArea(const Mesh& mesh, float z) {
    float area = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3& a = mesh.vertices[mesh.indices[t]].position;
        const Vec3& b = mesh.vertices[mesh.indices[t + 1]].position;
        const Vec3& c = mesh.vertices[mesh.indices[t + 2]].position;
        if (std::abs(a.z - z) < 1e-5f && std::abs(b.z - z) < 1e-5f && std::abs(c.z - z) < 1e-5f &&
            std::abs(mesh.vertices[mesh.indices[t]].normal.z) > 0.5f)
            area += glm::length(glm::cross(b - a, c - a)) / 2;
    }
    return area;
}

// The notch is what matters: a cap that filled it in or overlapped itself would measure more than
// 3.
TEST(Mesh, ExtrudedConcaveOutlineCapsCoverExactlyItsArea) {
    // An L shape (area 3), given clockwise and counter-clockwise.
    std::vector<Vec2> ccw{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    std::vector<Vec2> cw(ccw.rbegin(), ccw.rend());
    for (const auto& outline : {ccw, cw}) {
        auto mesh = Mesh::Extrude(outline, 0.5f);
        ASSERT_TRUE(mesh);
        // Each cap of n points takes n - 2 triangles and each edge a wall of two: for six points,
        // 2 * 4 + 2 * 6 = 20.
        EXPECT_EQ(mesh->TriangleCount(), 2 * (outline.size() - 2) + 2 * outline.size());
        EXPECT_NEAR(CapArea(*mesh, -0.25f), 3.0f, 1e-4f);
        EXPECT_NEAR(CapArea(*mesh, 0.25f), 3.0f, 1e-4f);
        ExpectVec(mesh->GetBounds().min, {0, 0, -0.25f}, "min");
        ExpectVec(mesh->GetBounds().max, {2, 2, 0.25f}, "max");
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            const Vertex& a = mesh->vertices[mesh->indices[t]];
            Vec3 face = glm::cross(mesh->vertices[mesh->indices[t + 1]].position - a.position,
                                   mesh->vertices[mesh->indices[t + 2]].position - a.position);
            // Strictly above 0, so a triangle without area fails as well as one that is turned
            // round.
            EXPECT_GT(glm::dot(face, a.normal), 0);
        }
    }
    // Two points, or three on one line, enclose nothing: the result is null, not an empty mesh.
    std::vector<Vec2> two{{0, 0}, {1, 0}};
    EXPECT_EQ(Mesh::Extrude(two, 1), nullptr);
    std::vector<Vec2> flat{{0, 0}, {1, 0}, {2, 0}};
    EXPECT_EQ(Mesh::Extrude(flat, 1), nullptr);
}

TEST(Mesh, BoundsFollowTransformsAndMeasureDistance) {
    Bounds unit{Vec3{-0.5f}, Vec3{0.5f}};
    // The scale applies first, then the move: x runs from -0.5 * 2 + 10 = 9 to 11. In the other
    // order the move would be scaled as well.
    Mat4 m = glm::translate(Mat4{1}, Vec3{10, 0, 0}) * glm::scale(Mat4{1}, Vec3{2, 4, 1});
    Bounds moved = unit.Transformed(m);
    ExpectVec(moved.min, {9, -2, -0.5f}, "min");
    ExpectVec(moved.max, {11, 2, 0.5f}, "max");
    EXPECT_FLOAT_EQ(unit.Distance({0, 0, 0}), 0);
    // The distance is to the nearest face, 3.5 - 0.5 = 3, and is 0 for a point inside.
    EXPECT_FLOAT_EQ(unit.Distance({3.5f, 0, 0}), 3);
}

TEST(Mesh, BuiltinMeshesAreRegisteredByName) {
    AssetCatalog catalog;
    RegisterBuiltinMeshes(catalog);
    // Box and Cube are both accepted as names, so scenes may use either.
    for (const char* name : {"Box", "Cube", "Plane", "Quad", "Sphere", "Cylinder", "Capsule"})
        EXPECT_NE(catalog.Find<Mesh>(name), nullptr) << name;
}

}  // namespace
}  // namespace kv
