// Ray casts and controller moves against a building-sized collider set: 3,000 boxes laid out as
// rooms of walls, floors and furniture over 60 x 60 metres and three storeys.
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/headless/HeadlessPlatform.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace kv;

struct Building {
    Building() {
        runtime.AddSystem(&system);
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> u(0, 1);
        int made = 0;
        for (int storey = 0; storey < 3 && made < 3000; ++storey) {
            float y = storey * 4.0f;
            // Floor slabs, one per 10 x 10 room.
            for (int rx = 0; rx < 6; ++rx)
                for (int rz = 0; rz < 6; ++rz) {
                    Add({rx * 10 + 5.0f, y - 0.1f, rz * 10 + 5.0f}, {10, 0.2f, 10}, 0);
                    ++made;
                }
        }
        while (made < 3000) {
            // Walls and furniture: thin tall boxes and small crates, some turned.
            int storey = int(u(rng) * 3);
            bool wall = u(rng) < 0.4f;
            Vec3 size = wall ? Vec3{u(rng) < 0.5f ? 4 : 0.2f, 3, 0} : Vec3{0.3f + u(rng), 0.3f + u(rng), 0.3f + u(rng)};
            if (wall) size.z = size.x > 1 ? 0.2f : 4;
            Vec3 pos{u(rng) * 60, storey * 4.0f + size.y * 0.5f, u(rng) * 60};
            Add(pos, size, u(rng) < 0.3f ? u(rng) * 90 : 0);
            ++made;
        }
        runtime.Tick(1.0 / 60.0);
    }
    void Add(Vec3 pos, Vec3 size, float yaw) {
        SceneObject* o = SceneObject::Create("Box");
        o->GetTransform().SetPosition(pos);
        o->GetTransform().SetEulerAngles({0, yaw, 0});
        o->AddComponent<BoxCollider>()->size = size;
    }
    HeadlessPlatform platform;
    Runtime runtime{&platform};
    PhysicsSystem system;
};

Building& TheBuilding() {
    static Building b;
    return b;
}

// Interaction-length rays (2.6 m) from eye height in random directions.
void BM_RaycastShort(benchmark::State& state) {
    TheBuilding();
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 4096; ++i)
        rays.push_back({{u(rng) * 60, 1.6f + int(u(rng) * 3) * 4.0f, u(rng) * 60},
                        Normalized({u(rng) - 0.5f, (u(rng) - 0.5f) * 0.5f, u(rng) - 0.5f})});
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        auto& r = rays[i++ & 4095];
        hits += Physics::Raycast(r.first, r.second, hit, 2.6f);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastShort);

// Unbounded rays across the whole building.
void BM_RaycastLong(benchmark::State& state) {
    TheBuilding();
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 4096; ++i)
        rays.push_back({{u(rng) * 60, 1.6f, u(rng) * 60}, Normalized({u(rng) - 0.5f, 0, u(rng) - 0.5f})});
    size_t i = 0;
    RaycastHit hit;
    for (auto _ : state) {
        auto& r = rays[i++ & 4095];
        benchmark::DoNotOptimize(Physics::Raycast(r.first, r.second, hit));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastLong);

// One walking frame: a 3 m/s step of a player-sized controller, wandering through the rooms.
void BM_ControllerMove(benchmark::State& state) {
    Building& b = TheBuilding();
    SceneObject* o = SceneObject::Create("Player");
    o->GetTransform().SetPosition({30, 1.03f, 30});
    auto* cc = o->AddComponent<CharacterController>();
    cc->height = 1.8f;
    cc->radius = 0.35f;
    cc->center = {0, -0.05f, 0};
    cc->stepOffset = 0;
    b.runtime.Tick(1.0 / 60.0);
    float heading = 0;
    for (auto _ : state) {
        heading += 0.01f;
        cc->Move(Vec3{std::sin(heading), 0, std::cos(heading)} * 0.05f);
    }
    state.SetItemsProcessed(state.iterations());
    SceneObject::Destroy(o);
    b.runtime.Tick(1.0 / 60.0);
}
BENCHMARK(BM_ControllerMove);

// The per-frame pass: every pose re-read, triggers checked.
void BM_PhysicsFrame(benchmark::State& state) {
    Building& b = TheBuilding();
    for (auto _ : state) b.system.BeforeUpdate();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsFrame);

}  // namespace

BENCHMARK_MAIN();
