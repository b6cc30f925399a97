// The render module's entry points: component registration and the asset loaders the content
// loader calls for files under textures/, sprites/ and materials/.
//
// Scene-data component names: "Camera", "Light", "MeshRenderer", "ParticleSystem", "RenderSettings".
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kv {

class AssetCatalog;

// Registers the render components (idempotent).
void RegisterRenderComponents();

// A PNG as a Texture named `name`. With `asSprite`, also a Sprite of the same name covering the
// whole picture (pivot centre, no border): for files under sprites/.
bool LoadTexture(const std::string& name, std::span<const uint8_t> png, AssetCatalog& catalog, std::string* error,
                 bool asSprite = false);
inline bool LoadSprite(const std::string& name, std::span<const uint8_t> png, AssetCatalog& catalog,
                       std::string* error) {
    return LoadTexture(name, png, catalog, error, true);
}

}  // namespace kv
