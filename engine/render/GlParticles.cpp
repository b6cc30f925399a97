/*
 * Init builds one static index list that serves every batch, and Draw uploads the frame's vertices
 * once, then issues one indexed draw per batch in plan order. Both rely on the vertex array, which
 * remembers the index buffer and attribute layout, so Init must run first with a GL context
 * current. Blend function and fog colour change only when the blend kind does.
 */
#include "engine/render/GlParticles.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

// The highest index is corners minus one, so exactly 65536 corners still fits: the last is 65535.
static_assert(ParticleSystem::kMaxParticlesPerFrame * 4 <= 65536, "particle corners must fit 16-bit indices");

void GlParticles::Init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    std::vector<uint16_t> indices;
    indices.reserve(ParticleSystem::kMaxParticlesPerFrame * 6);
    // Two triangles per quad sharing the 0-2 diagonal; quad 1 gives 4, 5, 6, 4, 6, 7.
    for (int q = 0; q < ParticleSystem::kMaxParticlesPerFrame; ++q)
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(q * 4 + k));
    // Must happen while vao_ is bound: the vertex array records this binding, and Draw never binds
    // ibo_ itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The quad program's attributes: position, uv, colour (bytes, normalised).
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, rgba)));
    glBindVertexArray(0);
}

void GlParticles::Draw(const FramePlan& plan, GLint fogColor, const std::function<void(const Texture*)>& bind,
                       RenderStats& stats) {
    if (plan.particleDraws.empty() || !vao_) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A fresh store each frame: the particles move every frame, and the driver need not wait for
    // last frame's draws to finish with the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.particleVertices.size() * sizeof(ParticleVertex)),
                 plan.particleVertices.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    ParticleBlend current = ParticleBlend::Alpha;
    // Forces the first batch to set its state, even when it is Alpha and so equals the initial
    // `current`.
    bool set = false;
    for (const ParticleDraw& d : plan.particleDraws) {
        if (!set || d.blend != current) {
            set = true;
            current = d.blend;
            if (current == ParticleBlend::Additive) {
                // The zero and one alpha factors leave the target's alpha untouched.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                glUniform4f(fogColor, 0, 0, 0, 0);
            } else {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glUniform4fv(fogColor, 1, glm::value_ptr(plan.fog.color));
            }
        }
        bind(d.texture);
        // The offset is in bytes: firstQuad 3 starts at 3 * 6 * 2 = 36.
        glDrawElements(GL_TRIANGLES, d.quadCount * 6, GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstQuad) * 6 * sizeof(uint16_t)));
        ++stats.drawCalls;
        stats.triangles += d.quadCount * 2;
    }
    // The last batch may have been additive, and the black fog would otherwise persist in the
    // program.
    glUniform4fv(fogColor, 1, glm::value_ptr(plan.fog.color));
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
}

}  // namespace kv
