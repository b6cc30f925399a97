/*
 * Lists a renderer among the enabled ones between OnEnable and OnDisable, and manages which
 * material sits in its first slot. The slots are plain pointers; only ownMaterial_ owns a
 * material, so the slot and the owner must change together.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/InstanceList.h"
#include "engine/render/Material.h"

#include <algorithm>

namespace kv {

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
    f.Field("mesh", &MeshRenderer::mesh);
    f.Field("materials", &MeshRenderer::materials);
}

void MeshRenderer::OnEnable() { InstanceList<MeshRenderer>().push_back(this); }
void MeshRenderer::OnDisable() { std::erase(InstanceList<MeshRenderer>(), this); }
const std::vector<MeshRenderer*>& MeshRenderer::AllEnabled() { return InstanceList<MeshRenderer>(); }

void MeshRenderer::SetSharedMaterial(Material* material) {
    // The front slot may still point at the copy freed here, so it must be overwritten before
    // anything reads it.
    ownMaterial_.reset();
    if (materials.empty()) materials.push_back(material);
    else materials.front() = material;
}

Material* MeshRenderer::GetMaterial() {
    if (ownMaterial_) return ownMaterial_.get();
    Material* shared = SharedMaterial();
    ownMaterial_ = shared ? shared->Clone() : std::make_unique<Material>();
    ownMaterial_->SetName((shared ? shared->Name() : std::string("Default")) + " (Instance)");
    if (materials.empty()) materials.push_back(ownMaterial_.get());
    else materials.front() = ownMaterial_.get();
    return ownMaterial_.get();
}

Bounds MeshRenderer::WorldBounds() const {
    Mat4 m = GetTransform().LocalToWorld();
    if (!mesh) {
        // Column 3 of the matrix is the object's world position.
        Vec3 p = Vec3(m[3]);
        return Bounds{p, p};
    }
    return mesh->GetBounds().Transformed(m);
}

}  // namespace kv
