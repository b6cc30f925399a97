// Internal (web build): draws the frame plan's particle batches. Each system's quads are one
// indexed draw with the quad program (textured, vertex colour, fog), depth-tested without depth
// writes, after the opaque and transparent geometry. Additive systems fade into the dark with
// the fog instead of towards the fog's colour, which an added light must not take on.
#pragma once

#include <GLES3/gl3.h>

#include <functional>

namespace kv {

class Texture;
struct FramePlan;
struct RenderStats;

class GlParticles {
public:
    // Buffers and the shared quad index list; compiles nothing.
    void Init();
    // The quad program must be in use with its matrix, texture unit 0 and the plan's fog set;
    // `fogColor` is its fog colour uniform. `bind` binds a texture to unit 0. Leaves the vertex
    // array unbound, blending on and depth writes off.
    void Draw(const FramePlan& plan, GLint fogColor, const std::function<void(const Texture*)>& bind,
              RenderStats& stats);

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace kv
