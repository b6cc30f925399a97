// Frame planning cost (the CPU side of the renderer, which both builds run) and text layout cost.
#include "engine/core/SceneLoader.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace kv {
namespace {

// 300 boxes on a 20 x 15 grid with 40 point lights above them, one camera.
std::string BigScene() {
    // The object list is left open here: each later object brings its own leading comma, and the
    // return closes the list and the scene.
    std::string s = R"({"name": "Big", "objects": [
      {"name": "Camera", "position": [30, 12, -20], "rotation": [25, 0, 0], "components": [{"type": "Camera"}]})";
    // Boxes stand 3 apart, x from 0 to 57 and z from 0 to 42. Each seventh is glass, 43 of the
    // 300, so the transparent list gets work too.
    for (int i = 0; i < 300; ++i)
        s += R"(, {"name": "Box )" + std::to_string(i) + R"(", "position": [)" + std::to_string((i % 20) * 3) +
             ", 0, " + std::to_string((i / 20) * 3) +
             R"(], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [")" +
             (i % 7 == 0 ? "Glass" : "Wall") + R"("]}]})";
    // Eight columns 7.5 apart and five rows 9 apart. With a range of 12 the lights overlap, so
    // choosing lights per object is part of the cost.
    for (int i = 0; i < 40; ++i)
        s += R"(, {"name": "Light )" + std::to_string(i) + R"(", "position": [)" + std::to_string((i % 8) * 7.5) +
             ", 3, " + std::to_string((i / 8) * 9) +
             R"(], "components": [{"type": "Light", "lightType": 2, "range": 12}]})";
    return s + "]}";
}

// The scene is loaded once, outside the timing, and no frame is ticked: the loop measures
// BuildPlan alone on an unchanging scene.
void BM_PlanFrame300Objects40Lights(benchmark::State& state) {
    RegisterRenderComponents();
    HeadlessPlatform platform;
    Runtime runtime(&platform);
    AssetCatalog catalog;
    RegisterBuiltinMeshes(catalog);
    // The names must match those BigScene writes into its material lists.
    for (const char* name : {"Wall", "Glass"}) {
        auto m = std::make_unique<Material>();
        m->SetName(name);
        m->renderMode = std::string(name) == "Glass" ? RenderMode::Transparent : RenderMode::Opaque;
        catalog.Add(std::move(m));
    }
    JsonSceneProvider provider(&catalog);
    provider.AddScene("Big", BigScene(), "Big.json");
    runtime.SetSceneProvider(&provider);
    runtime.LoadSceneNow("Big");
    FramePlan plan;
    RenderStats stats;
    for (auto _ : state) {
        // Fresh stats each round, so the figure reported after the loop belongs to a single frame.
        stats = RenderStats{};
        RenderSystem::BuildPlan(plan, stats);
        // Keeps the compiler from dropping work whose result nobody reads.
        benchmark::DoNotOptimize(plan.opaque.data());
    }
    state.counters["drawn"] = static_cast<double>(plan.opaque.size() + plan.transparent.size());
    state.counters["lightsDropped"] = stats.lightsDropped;
}
BENCHMARK(BM_PlanFrame300Objects40Lights)->Unit(benchmark::kMillisecond);

void BM_Layout1000Labels(benchmark::State& state) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Font font;
    // A missing file leaves the bytes empty and the load fails, so the benchmark is skipped, not
    // failed, on a machine without the font.
    if (!font.Load(bytes, nullptr)) {
        state.SkipWithError("font not installed");
        return;
    }
    TextStyle style;
    style.font = &font;
    style.fontSize = 36;
    // Short and long lines take turns; the modulus in the loop must match their number. The three
    // escaped bytes are a curly apostrophe in UTF-8.
    const char* lines[] = {"What is this room? I\xE2\x80\x99ve never seen it before", "USE", "Back To Room",
                           "The nightmare is over. He steps into the light.", "PICK UP"};
    // One round lays out 1000 labels, so the reported milliseconds read directly as microseconds
    // per label.
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            TextLayout layout = LayoutText(lines[i % 5], style, Rect{0, 0, 600, 200});
            benchmark::DoNotOptimize(layout.characters.data());
        }
    }
}
BENCHMARK(BM_Layout1000Labels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv

// Supplies main, so this builds as a program of its own.
BENCHMARK_MAIN();
