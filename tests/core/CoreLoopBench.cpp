// The per-frame cost of the core loop: 5,000 objects with an updating component each, 2,000 of
// them running a timed sequence that waits a frame or a few scaled seconds at a time.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/math/Random.h"

#include <benchmark/benchmark.h>

namespace kv {
namespace {

class Spinner : public Component {
public:
    float speed = 90;
    static void Describe(Fields<Spinner>& f) { f.Field("speed", &Spinner::speed); }
    void Update() override { GetTransform().Rotate(kUp, speed * 0.016f); }
};

class Pulser : public Component {
public:
    static void Describe(Fields<Pulser>&) {}
    int pulses = 0;
    Routine Pulse(bool frames) {
        while (true) {
            ++pulses;
            if (frames) co_await NextFrame();
            else co_await Seconds(0.05f);
        }
    }
};

void CoreLoop(benchmark::State& state) {
    Runtime rt;
    SceneObject* root = SceneObject::Create("Root");
    for (int i = 0; i < 5000; ++i) {
        // A shallow hierarchy like a building's: groups of 50 under their rooms.
        SceneObject* parent = i % 50 == 0 ? root : root->Children().back().get();
        SceneObject* o = SceneObject::Create("Object " + std::to_string(i), i % 50 == 0 ? root : parent);
        o->AddComponent<Spinner>();
        if (i < 2000) {
            Pulser* p = o->AddComponent<Pulser>();
            p->StartRoutine(p->Pulse(i % 2 == 0));
        }
    }
    for (auto _ : state) rt.Tick(1.0 / 60.0);
    state.counters["objects"] = 5000;
    state.counters["routines"] = static_cast<double>(rt.RunningRoutineCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CoreLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
