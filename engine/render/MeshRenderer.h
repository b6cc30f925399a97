// MeshRenderer: draws a mesh with one material per submesh (the game's meshes have one, so the
// first material is used for the whole mesh; the list exists for scene data and swapping).
//
// Scene data: {"type": "MeshRenderer", "mesh": "Box", "materials": ["Concrete"]}.
// Materials are shared: SharedMaterial() is the catalog's object. GetMaterial() makes (once) and
// returns this renderer's own copy, which from then on replaces the shared one here only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace kv {

class MeshRenderer : public Component {
public:
    Mesh* mesh = nullptr;
    std::vector<Material*> materials;

    static void Describe(Fields<MeshRenderer>& f);
    static const std::vector<MeshRenderer*>& AllEnabled();

    Material* SharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    void SetSharedMaterial(Material* material);
    // This renderer's own copy of its first material, made on first call.
    Material* GetMaterial();
    bool HasOwnMaterial() const { return ownMaterial_ != nullptr; }

    // The mesh's bounds in world space (a point at the object when there is no mesh).
    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<Material> ownMaterial_;
};

}  // namespace kv
