// bench_main_scene [FRAMES]: the CPU cost of one frame of "03 Main Scene", headless: the whole
// update (physics, interface, components, timelines, sound) and the renderer's frame plan (culling,
// light lists, sorting: everything but the GL calls), with the player standing at a few places.
// Prints figures (the thread's CPU time a frame first, then the wall clock); asserts nothing.
// Goal: under 2 ms a frame in the maze.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "game/host/GameHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of this thread, in milliseconds: unlike the wall clock, it does not count the time the
// machine gave to other programs, so it is the figure to compare on a busy machine.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int CountObjects(const kv::SceneObject& o) {
    int n = 1;
    for (auto& c : o.Children()) n += CountObjects(*c);
    return n;
}

struct Spot {
    const char* name;
    kv::Vec3 position;  // the body's origin, 1 m above the floor
    float heading;      // degrees, 90 = facing +x
};

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
    int logLines = 0;
    int sink = kv::Log::AddSink([&logLines](kv::LogLevel, std::string_view) { ++logLines; });

    kv::HeadlessPlatform platform;
    platform.SetScreenSize({1920, 1080});
    kv::game::GameHost host(&platform);
    auto report = host.LoadDirectories(KV_SOURCE_ASSETS_DIR, KV_ART_DIR);
    if (!host.StartScene("03 Main Scene")) {
        std::fprintf(stderr, "bench_main_scene: \"03 Main Scene\" does not load\n");
        return 1;
    }
    kv::Runtime& runtime = host.GetRuntime();
    const double dt = 1.0 / 60;
    for (int i = 0; i < 5; ++i) runtime.Tick(dt);

    int objects = 0;
    if (kv::Scene* scene = runtime.ActiveScene())
        for (auto& root : scene->Roots()) objects += CountObjects(*root);
    kv::SceneObject* environment = kv::SceneObject::Find("Environment");
    std::printf(
        "03 Main Scene: %d objects (%d of them the building, \"Environment\"), %zu content errors, "
        "%d log lines while loading\n",
        objects, environment ? CountObjects(*environment) : 0, report.errors.size(), logLines);

    kv::SceneObject* player = kv::SceneObject::FindWithTag("Player");
    if (!player) std::printf("(no object tagged Player: the camera stays where the scene put it)\n");
    const Spot spots[] = {
        {"maze, entrance corridor looking east", {56, 6, -27}, 90},
        {"maze, middle looking west", {80, 6, -43}, -90},
        {"maze, before the ending doors looking east", {104, 6, -51}, 90},
        {"Room 01, the start looking at the key door", {6, 6, -13}, -90},
    };
    for (const Spot& spot : spots) {
        if (player) {
            player->GetTransform().SetPosition(spot.position);
            player->GetTransform().SetEulerAngles({0, spot.heading, 0});
            if (auto* body = player->GetComponent<kv::CharacterController>()) body->SyncTransform();
        }
        for (int i = 0; i < 30; ++i) runtime.Tick(dt);
        std::vector<double> ms;
        ms.reserve(static_cast<size_t>(frames));
        double cpu0 = ThreadCpuMs();
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            runtime.Tick(dt);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        double cpuMs = (ThreadCpuMs() - cpu0) / frames;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : ms) sum += v;
        const kv::FramePlan& plan = host.Render().LastPlan();
        const kv::RenderStats& stats = host.Render().LastStats();
        size_t lightPairs = 0, triangles = 0, perVertexTriangles = 0;
        for (const auto* list : {&plan.opaque, &plan.transparent})
            for (const auto& d : *list) {
                lightPairs += static_cast<size_t>(d.lightCount);
                size_t count = d.mesh ? d.mesh->TriangleCount() : 0;
                triangles += count;
                if (d.pointsPerVertex) perVertexTriangles += count;
            }
        std::printf(
            "%s: %.3f ms CPU a frame; wall clock %.3f ms mean, %.3f median, %.3f p95, %.3f max over %d frames; "
            "%zu opaque + %zu transparent draws, %zu triangles (%zu lit at their vertices), %zu lights on, "
            "%zu object-light pairs, %d dropped, camera %s\n",
            spot.name, cpuMs, sum / frames, sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], sorted.back(),
            frames, plan.opaque.size(), plan.transparent.size(), triangles, perVertexTriangles, plan.lights.size(),
            lightPairs, stats.lightsDropped, plan.hasCamera ? "yes" : "NONE");
    }
    kv::Log::RemoveSink(sink);
    return 0;
}
