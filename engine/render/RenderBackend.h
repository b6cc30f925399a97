// Internal: the GL side of the renderer. Only the web build has a real one (GlBackend.cpp);
// the headless build links NullBackend.cpp, whose functions do nothing.
#pragma once

#include <memory>
#include <string>

namespace kv {

class Draw2D;
class Mesh;
class Texture;
struct FramePlan;
struct RenderStats;

class RenderBackend {
public:
    static std::unique_ptr<RenderBackend> Create();
    virtual ~RenderBackend() = default;
    virtual bool Init(std::string* error) = 0;
    virtual void Draw(const FramePlan& plan, const Draw2D& overlay, RenderStats& stats) = 0;
    // One more piece of the programs' first-draw work, done ahead; false once nothing is left.
    virtual bool WarmUp() { return false; }
    // Puts `texture` on the GPU now if it is not there yet; false when there was nothing to do.
    virtual bool Upload(const Texture& /*texture*/) { return false; }

    // Frees GPU copies when the CPU asset goes away (no-op headless or before upload).
    static void ReleaseTexture(Texture& texture);
    static void ReleaseMesh(Mesh& mesh);
};

}  // namespace kv
