/*
 * Registers the renderer's scene components once, and turns PNG bytes into catalog assets. A
 * loaded picture goes to the catalog first; for a sprite, a second asset is then built around the
 * pointer the catalog returned, so the two share one texture.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace kv {

void RegisterRenderComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<RenderSettings>("RenderSettings");
}

bool LoadTexture(const std::string& name, std::span<const uint8_t> png, AssetCatalog& catalog, std::string* error,
                 bool asSprite) {
    auto texture = std::make_unique<Texture>();
    texture->SetName(name);
    std::string why;
    // A failed load leaves the catalog untouched, and the reason is passed up with the asset's
    // name in front.
    if (!texture->Load(png, &why)) {
        if (error) *error = "\"" + name + "\": " + why;
        return false;
    }
    Texture* added = catalog.Add(std::move(texture));
    if (asSprite) {
        auto sprite = std::make_unique<Sprite>();
        sprite->SetName(name);
        sprite->texture = added;
        // The rect is in pixels: a 64 by 32 picture gives {0, 0, 64, 32}.
        sprite->rect = Rect{0, 0, static_cast<float>(added->Width()), static_cast<float>(added->Height())};
        // Interface pictures are not tiled and are drawn near their own size.
        added->wrap = TextureWrap::Clamp;
        // Set through `added`, because ownership has already moved to the catalog.
        added->filter = TextureFilter::Bilinear;
        catalog.Add(std::move(sprite));
    }
    return true;
}

}  // namespace kv
