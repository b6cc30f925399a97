// Drifts its renderer's main texture by smooth noise: every frame the offset is the one it had at
// Start plus (noise(t × speedX, 0) × magnitudeX, noise(0, t × speedY) × magnitudeY), t the game
// clock. Works on the renderer's own copy of its material, so other users of the material keep
// still. Without a renderer or material it does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Material;
}

namespace kv::game {

class GlitchTextureAnimator : public Component {
public:
    float speedX = 5;          // noise input per game second, horizontal
    float speedY = 5;          // noise input per game second, vertical
    float magnitudeX = 0.05f;  // largest horizontal offset, texture widths
    float magnitudeY = 0.05f;  // largest vertical offset, texture heights

    static void Describe(Fields<GlitchTextureAnimator>& f);

    void Start() override;
    void Update() override;

private:
    Material* material = nullptr;  // the renderer's own copy (owned by the renderer)
    Vec2 originalOffset{0};        // the main texture offset at Start
};

}  // namespace kv::game
