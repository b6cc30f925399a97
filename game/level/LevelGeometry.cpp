#include "game/level/LevelGeometry.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

#include <utility>

namespace kv::game {

namespace {

// One face: corners in ring order, uvs in metres. The triangles are turned so that their front
// (cross(b - a, c - a)) faces along `normal`.
void AppendFace(Mesh& mesh, const Vec3 (&p)[4], const Vec2 (&uv)[4], Vec3 normal) {
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i < 4; ++i) mesh.vertices.push_back(Vertex{p[i], normal, uv[i]});
    uint32_t a = base, b = base + 1, c = base + 2, d = base + 3;
    bool flip = glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normal) < 0;
    if (flip) std::swap(b, d);
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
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
