#include "game/level/LevelGeometry.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kv::game {

namespace {

// Faces are cut into cells of at most this many metres a side, so that the renderer may light
// the level's surfaces at their vertices (RenderSystem: point lights per vertex on finely cut
// meshes): a lamp's pool on a floor then still shows its shape.
constexpr float kFaceCell = 1.0f;

// One face: corners in ring order, uvs in metres, cut into a grid of cells. The triangles are
// turned so that their front (cross(b - a, c - a)) faces along `normal`.
void AppendFace(Mesh& mesh, const Vec3 (&p)[4], const Vec2 (&uv)[4], Vec3 normal) {
    auto cells = [](float length) { return std::max(1, static_cast<int>(std::ceil(length / kFaceCell - 1e-3f))); };
    const int across = cells(glm::length(p[1] - p[0])), down = cells(glm::length(p[3] - p[0]));
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (int j = 0; j <= down; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(down);
        for (int i = 0; i <= across; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(across);
            mesh.vertices.push_back(Vertex{glm::mix(glm::mix(p[0], p[1], s), glm::mix(p[3], p[2], s), t), normal,
                                           glm::mix(glm::mix(uv[0], uv[1], s), glm::mix(uv[3], uv[2], s), t)});
        }
    }
    const bool flip = glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normal) < 0;
    const auto row = static_cast<uint32_t>(across + 1);
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i) {
            uint32_t a = base + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i), b = a + 1, c = a + row + 1,
                     d = a + row;
            if (flip) std::swap(b, d);
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
}

}  // namespace

void AppendBox(Mesh& mesh, const Bounds& box) {
    const Vec3 lo = box.min, hi = box.max;
    // +x and -x: u along z, v along y.
    for (float x : {hi.x, lo.x}) {
        Vec3 p[4] = {{x, lo.y, lo.z}, {x, hi.y, lo.z}, {x, hi.y, hi.z}, {x, lo.y, hi.z}};
        Vec2 uv[4] = {{lo.z, lo.y}, {lo.z, hi.y}, {hi.z, hi.y}, {hi.z, lo.y}};
        AppendFace(mesh, p, uv, {x == hi.x ? 1.0f : -1.0f, 0, 0});
    }
    // +y and -y: u along x, v along z.
    for (float y : {hi.y, lo.y}) {
        Vec3 p[4] = {{lo.x, y, lo.z}, {lo.x, y, hi.z}, {hi.x, y, hi.z}, {hi.x, y, lo.z}};
        Vec2 uv[4] = {{lo.x, lo.z}, {lo.x, hi.z}, {hi.x, hi.z}, {hi.x, lo.z}};
        AppendFace(mesh, p, uv, {0, y == hi.y ? 1.0f : -1.0f, 0});
    }
    // +z and -z: u along x, v along y.
    for (float z : {hi.z, lo.z}) {
        Vec3 p[4] = {{lo.x, lo.y, z}, {lo.x, hi.y, z}, {hi.x, hi.y, z}, {hi.x, lo.y, z}};
        Vec2 uv[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
        AppendFace(mesh, p, uv, {0, 0, z == hi.z ? 1.0f : -1.0f});
    }
}

SceneObject* CreateLevelPart(SceneObject& parent, const std::string& name, const std::vector<Bounds>& boxes,
                             Material* material, bool solid, std::vector<std::unique_ptr<Mesh>>& meshes) {
    SceneObject* part = SceneObject::Create(name, &parent);
    if (boxes.empty()) return part;
    auto mesh = std::make_unique<Mesh>();
    mesh->SetName(parent.Name() + "/" + name);
    for (const Bounds& box : boxes) AppendBox(*mesh, box);
    mesh->MarkChanged();
    Mesh* raw = mesh.get();
    meshes.push_back(std::move(mesh));
    part->AttachWithSetup(std::make_unique<MeshRenderer>(), [raw, material](Component& c) {
        auto& renderer = static_cast<MeshRenderer&>(c);
        renderer.mesh = raw;
        if (material) renderer.materials = {material};
    });
    if (solid)
        for (const Bounds& box : boxes)
            part->AttachWithSetup(std::make_unique<BoxCollider>(), [&box](Component& c) {
                auto& collider = static_cast<BoxCollider&>(c);
                collider.center = box.Center();
                collider.size = box.max - box.min;
            });
    return part;
}

}  // namespace kv::game
