// CPU cost of particles per frame, both builds' share of it: the simulation (Update) and the
// camera-facing quads of the frame plan. The web build adds one buffer upload and one draw call
// per system on top. Run: build/bin/bench_particles
#include "engine/core/SceneLoader.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kv {
namespace {

// `systems` systems that keep `total` particles alive between them (a second's lifetime, rate
// to match), in front of one camera, turning and fading as the effects of the game do.
struct Fixture {
    HeadlessPlatform platform{Vec2{1280, 720}};
    Runtime runtime{&platform};
    AssetCatalog catalog;
    JsonSceneProvider provider{&catalog};
    RenderSystem renderer;

    Fixture(int total, int systems) {
        RegisterRenderComponents();
        std::string s = R"({"name": "B", "objects": [
          {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]})";
        for (int i = 0; i < systems; ++i)
            s += R"(, {"name": "S)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 4 - 2) +
                 R"(, 0, 8],
                "components": [{"type": "ParticleSystem", "maxParticles": )" +
                 std::to_string(total / systems + 64) + R"(, "rateOverTime": )" + std::to_string(total / systems) +
                 R"(, "startLifetime": [1, 1],
                 "startSpeed": [0.2, 0.8], "startSize": [0.05, 0.2], "rotationSpeed": [-90, 90], "noiseStrength": 0.3,
                 "gravityModifier": -0.05, "shape": 1, "radius": 0.5, "blend": 1,
                 "sizeOverLifetime": [{"time": 0, "value": 0.5}, {"time": 1, "value": 1.5}],
                 "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 0]}, {"time": 0.2, "color": [1, 1, 1, 1]},
                                       {"time": 1, "color": [1, 1, 1, 0]}]}]})";
        s += "]}";
        runtime.SetSceneProvider(&provider);
        runtime.AddSystem(&renderer);
        provider.AddScene("B", s, "B.json");
        runtime.LoadSceneNow("B");
        for (int i = 0; i < 90; ++i) runtime.Tick(1.0 / 60);  // past the first lifetime: steady state
    }
};

// One whole headless frame: every component's Update (the simulation) and the frame plan.
void BM_ParticleFrame(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) f.runtime.Tick(1.0 / 60);
    state.counters["particles"] = f.renderer.LastStats().particles;
    state.counters["draws"] = static_cast<double>(f.renderer.LastPlan().particleDraws.size());
}
BENCHMARK(BM_ParticleFrame)->Args({2000, 1})->Args({2000, 8})->Args({4000, 8})->Unit(benchmark::kMicrosecond);

// The plan's share alone.
void BM_ParticlePlan(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)), 1);
    FramePlan plan;
    RenderStats stats;
    for (auto _ : state) {
        stats = RenderStats{};
        RenderSystem::BuildPlan(plan, stats);
        benchmark::DoNotOptimize(plan.particleVertices.data());
    }
    state.counters["particles"] = stats.particles;
}
BENCHMARK(BM_ParticlePlan)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
