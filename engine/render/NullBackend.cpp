// The headless build's backend: plans are made, nothing is drawn.
#include "engine/render/RenderBackend.h"

namespace kv {

namespace {
class NullBackend final : public RenderBackend {
public:
    bool Init(std::string*) override { return true; }
    void Draw(const FramePlan&, const Draw2D&, RenderStats&) override {}
};
}  // namespace

std::unique_ptr<RenderBackend> RenderBackend::Create() { return std::make_unique<NullBackend>(); }
void RenderBackend::ReleaseTexture(Texture&) {}
void RenderBackend::ReleaseMesh(Mesh&) {}

}  // namespace kv
