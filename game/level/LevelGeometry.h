// Building blocks shared by the level builders: axis-aligned boxes merged into one mesh per part
// (one draw call), with a BoxCollider per solid box, as a child object of the builder.
//
// Texture coordinates are in metres along each face's own axes, taken from the box's position in
// the builder's space, so neighbouring boxes continue one another's texture and a material's
// tiling reads as repeats per metre ([0.5, 0.5] = one repeat every 2 m).
#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace kv {
class Material;
class SceneObject;
}  // namespace kv

namespace kv::game {

// Appends the six faces of `box` (front faces outwards) to `mesh`.
void AppendBox(Mesh& mesh, const Bounds& box);

// Creates `name` under `parent` at its origin (no rotation, unit scale): a MeshRenderer drawing
// `boxes` as one mesh with `material` (none when `boxes` is empty) and, when `solid`, one
// BoxCollider per box. The mesh is handed to `meshes`, which must outlive the new object (the
// builder component owns both). Returns the new object.
SceneObject* CreateLevelPart(SceneObject& parent, const std::string& name, const std::vector<Bounds>& boxes,
                             Material* material, bool solid, std::vector<std::unique_ptr<Mesh>>& meshes);

}  // namespace kv::game
