/*
 * Offsets a texture by noise sampled from the game clock; until Start has found a material, Update
 * returns at once.
 */
#include "game/presentation/GlitchTextureAnimator.h"

#include "engine/core/Time.h"
#include "engine/math/Noise.h"
#include "engine/render/MeshRenderer.h"

namespace kv::game {

void GlitchTextureAnimator::Describe(Fields<GlitchTextureAnimator>& f) {
    f.Field("speedX", &GlitchTextureAnimator::speedX);
    f.Field("speedY", &GlitchTextureAnimator::speedY);
    f.Field("magnitudeX", &GlitchTextureAnimator::magnitudeX);
    f.Field("magnitudeY", &GlitchTextureAnimator::magnitudeY);
    f.State("originalOffset", &GlitchTextureAnimator::originalOffset);
}

void GlitchTextureAnimator::Start() {
    auto* renderer = GetComponent<MeshRenderer>();
    material = renderer ? renderer->GetMaterial() : nullptr;
    if (material) originalOffset = material->mainTextureOffset;
}

void GlitchTextureAnimator::Update() {
    if (!material) return;
    float t = static_cast<float>(Time::GameTime());
    // Computed from the stored base rather than added to the last offset, so the drift never
    // accumulates: noise 0.5 with magnitude 0.05 gives base + 0.025.
    material->mainTextureOffset =
        originalOffset + Vec2(PerlinNoise(t * speedX, 0) * magnitudeX, PerlinNoise(0, t * speedY) * magnitudeY);
}

}  // namespace kv::game
