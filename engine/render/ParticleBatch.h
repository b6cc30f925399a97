// Internal: what the frame plan holds of the particle systems. ParticleSystem writes it,
// RenderSystem keeps it in the FramePlan, the web backend uploads and draws it (GlParticles).
#pragma once

#include "engine/math/Math.h"

#include <cstdint>

namespace kv {

class Texture;

enum class ParticleBlend { Alpha = 0, Additive = 1 };

// One corner of a camera-facing particle quad, in world space; 24 bytes, four per particle
// (bottom-left, top-left, top-right, bottom-right).
struct ParticleVertex {
    Vec3 position{0};
    Vec2 uv{0};
    uint8_t rgba[4] = {255, 255, 255, 255};
};

// One system's quads in FramePlan::particleVertices: one draw call each.
struct ParticleDraw {
    const Texture* texture = nullptr;  // never null once planned
    ParticleBlend blend = ParticleBlend::Alpha;
    int firstQuad = 0;
    int quadCount = 0;
    float distance = 0;  // from the camera to the system's bounds, for back-to-front order
};

}  // namespace kv
