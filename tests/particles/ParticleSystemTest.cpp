// Particle systems in a running headless scene: emission over time, lifetimes, cycles, the
// play/stop/clear operations, motion, the frame plan's batches, and the two presentation
// components that drive particle systems (SpawnEffect, DemonDisappearEffect).
#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/WorldText.h"
#include "engine/ui/Ui.h"
#include "game/GameRegistry.h"
#include "game/presentation/DemonDisappearEffect.h"
#include "game/presentation/SpawnEffect.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <string>
#include <vector>

namespace kv {
namespace {

// 1/64 s frames: every time below is a whole number of frames, exactly, in float.
constexpr double kStep = 1.0 / 64;

struct ParticleWorld {
    HeadlessPlatform platform{Vec2{1280, 720}};
    Runtime runtime{&platform};
    AssetCatalog catalog;
    JsonSceneProvider provider{&catalog};
    RenderSystem renderer;

    // `objects`: the scene's objects as JSON array items. A camera at the origin looks along +z.
    explicit ParticleWorld(const std::string& objects, uint64_t seed = 7) {
        game::RegisterAllComponents();
        Random::Seed(seed);
        runtime.SetSceneProvider(&provider);
        runtime.AddSystem(&renderer);
        provider.AddScene("P",
                          R"({"name": "P", "objects": [
          {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}, )" +
                              objects + "]}",
                          "P.json");
        EXPECT_TRUE(runtime.LoadSceneNow("P"));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(kStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kStep))); }
    SceneObject* Find(const std::string& path) const { return runtime.ActiveScene()->FindPath(path); }
    ParticleSystem* System(const std::string& path = "Sparks") const {
        return Find(path)->GetComponent<ParticleSystem>();
    }
};

// One system "Sparks" 10 m in front of the camera; `fields` are JSON members after the type.
std::string Sparks(const std::string& fields, const std::string& position = "[0, 0, 10]") {
    return R"({"name": "Sparks", "position": )" + position + R"(, "components": [{"type": "ParticleSystem", )" +
           fields + "}]}";
}

TEST(ParticleSystem, EmitsItsRateAndBurstsEachCycleUpToItsMaximum) {
    struct Case {
        const char* name;
        std::string fields;
        double seconds;
        int expected;
    };
    const std::string forever = R"("startLifetime": [100, 100], "startSpeed": [0, 0], )";
    const Case cases[] = {
        {"rate", forever + R"("rateOverTime": 16, "duration": 1)", 2, 32},
        {"rate, part of a second", forever + R"("rateOverTime": 16, "duration": 1)", 0.75, 12},
        {"bursts each cycle",
         forever +
             R"("rateOverTime": 0, "duration": 1, "bursts": [{"time": 0, "count": 5}, {"time": 0.5, "count": 3}])",
         2.5, 5 + 3 + 5 + 3 + 5},
        {"one-shot stops after one cycle", forever + R"("rateOverTime": 16, "duration": 1, "looping": false)", 3, 16},
        {"maximum", forever + R"("rateOverTime": 1000, "maxParticles": 40)", 1, 40},
        {"maximum capped for the frame budget",
         forever + R"("rateOverTime": 0, "maxParticles": 100000, "bursts": [{"time": 0, "count": 9000}])", 0.25,
         ParticleSystem::kMaxParticles},
        {"not playing on awake", forever + R"("rateOverTime": 16, "playOnAwake": false)", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleWorld w(Sparks(c.fields));
        w.Seconds(c.seconds);
        EXPECT_EQ(w.System()->ParticleCount(), c.expected);
    }
}

TEST(ParticleSystem, OddSceneValuesStayWithinBounds) {
    struct Case {
        const char* name;
        std::string fields;
        int expected;  // alive after half a second
    };
    const Case cases[] = {
        {"a huge rate fills the system and no more",
         R"("rateOverTime": 1e30, "maxParticles": 50, "startLifetime": [9, 9])", 50},
        {"an unknown shape emits from a point",
         R"("shape": 9, "blend": 7, "rateOverTime": 16, "startLifetime": [9, 9])", 8},
        {"a negative maximum holds nothing", R"("maxParticles": -5, "rateOverTime": 100)", 0},
        {"negative lifetimes end at once", R"("startLifetime": [-1, -1], "rateOverTime": 64)", 1},
        {"a zero duration cycles every 0.01 s",
         R"("duration": 0, "rateOverTime": 0, "bursts": [{"time": 0, "count": 1}], "startLifetime": [9, 9])", 51},
        {"negative burst counts are ignored", R"("rateOverTime": 0, "bursts": [{"time": 0, "count": -4}])", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleWorld w(Sparks(c.fields));
        w.Seconds(0.5);
        EXPECT_EQ(w.System()->ParticleCount(), c.expected);
        EXPECT_EQ(w.renderer.LastStats().particles, c.expected);
    }
}

// A frame far longer than any real one (a huge time scale, an endless value) is simulated as the
// longest frame time: the step ends, and the system keeps to its bounds.
TEST(ParticleSystem, AStepIsBoundedByTheLongestFrameTime) {
    for (float dt : {1e28f, std::numeric_limits<float>::infinity(), 1e9f}) {
        SCOPED_TRACE(dt);
        ParticleWorld w(
            Sparks(R"("rateOverTime": 64, "maxParticles": 1000, "duration": 0.5, "startLifetime": [9, 9])"));
        w.System()->Simulate(dt);
        EXPECT_EQ(w.System()->ParticleCount(), static_cast<int>(64 * Time::kMaximumDeltaTime));
        EXPECT_LE(w.System()->CycleTime(), 0.5f);
        w.System()->Simulate(std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(w.System()->ParticleCount(), static_cast<int>(64 * Time::kMaximumDeltaTime));
    }
    ParticleWorld w(Sparks(R"("rateOverTime": 64, "startLifetime": [9, 9])"));
    w.runtime.SetTimeScale(1e30f);
    w.Frames(3);
    EXPECT_GT(w.System()->ParticleCount(), 0);
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleWorld w(Sparks(
        R"("rateOverTime": 0, "startLifetime": [0.5, 0.5], "bursts": [{"time": 0, "count": 8}], "duration": 10)"));
    ParticleSystem& ps = *w.System();
    w.Frames(1);  // born at the end of the first frame, aged 0
    EXPECT_EQ(ps.ParticleCount(), 8);
    w.Frames(31);
    EXPECT_EQ(ps.ParticleCount(), 8);
    w.Frames(1);  // 0.5 s old
    EXPECT_EQ(ps.ParticleCount(), 0);

    // Lifetimes drawn from a range: some are gone halfway through it, all by its end.
    ParticleWorld r(Sparks(
        R"("rateOverTime": 0, "startLifetime": [0.25, 0.75], "bursts": [{"time": 0, "count": 200}], "duration": 10)"));
    r.Frames(1);
    r.Seconds(0.5);
    EXPECT_GT(r.System()->ParticleCount(), 0);
    EXPECT_LT(r.System()->ParticleCount(), 200);
    r.Seconds(0.25);
    EXPECT_EQ(r.System()->ParticleCount(), 0);
}

TEST(ParticleSystem, OneShotPlaysUntilItsLastParticleDiesWhileALoopGoesOn) {
    const std::string common = R"("rateOverTime": 20, "startLifetime": [0.5, 0.5], "duration": 1, )";
    ParticleWorld once(Sparks(common + R"("looping": false)"));
    ParticleSystem& ps = *once.System();
    once.Seconds(0.5);
    EXPECT_TRUE(ps.IsEmitting());
    once.Seconds(0.75);  // the cycle ended at 1 s; particles born just before live on
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_GT(ps.ParticleCount(), 0);
    once.Seconds(0.5);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    ps.Play();  // a finished one-shot plays again from the start of its cycle
    once.Seconds(0.25);
    EXPECT_TRUE(ps.IsEmitting());
    EXPECT_EQ(ps.ParticleCount(), 5);

    ParticleWorld loop(Sparks(common + R"("looping": true)"));
    loop.Seconds(3.25);
    EXPECT_TRUE(loop.System()->IsPlaying());
    EXPECT_FLOAT_EQ(loop.System()->CycleTime(), 0.25f);
    EXPECT_EQ(loop.System()->ParticleCount(), 10);  // the last half second's
}

TEST(ParticleSystem, StopLetsParticlesLiveOutClearRemovesThemAndRestartBeginsAgain) {
    ParticleWorld w(Sparks(R"("rateOverTime": 32, "startLifetime": [1, 1], "duration": 5)"));
    ParticleSystem& ps = *w.System();
    w.Seconds(0.5);
    ASSERT_EQ(ps.ParticleCount(), 16);

    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    w.Seconds(0.25);
    EXPECT_EQ(ps.ParticleCount(), 16);  // nothing new, nobody old enough to die
    w.Seconds(0.75);
    EXPECT_EQ(ps.ParticleCount(), 0);

    ps.Play();
    w.Seconds(0.5);
    EXPECT_EQ(ps.ParticleCount(), 16);
    ps.Clear();  // gone at once; emission goes on
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsEmitting());
    w.Seconds(0.25);
    EXPECT_EQ(ps.ParticleCount(), 8);

    ps.SetDuration(2);
    ps.Restart();
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FLOAT_EQ(ps.CycleTime(), 0);
    w.Seconds(0.5);
    EXPECT_FLOAT_EQ(ps.CycleTime(), 0.5f);
    EXPECT_EQ(ps.ParticleCount(), 16);
}

TEST(ParticleSystem, FreezesWhileTheGameIsPaused) {
    ParticleWorld w(Sparks(R"("rateOverTime": 32, "startLifetime": [1, 1], "startSpeed": [2, 2], "duration": 5)"));
    w.Seconds(0.5);
    const int count = w.System()->ParticleCount();
    const std::vector<ParticleVertex> before = w.renderer.LastPlan().particleVertices;
    w.runtime.SetTimeScale(0);
    w.Seconds(2);
    EXPECT_EQ(w.System()->ParticleCount(), count);
    const std::vector<ParticleVertex>& after = w.renderer.LastPlan().particleVertices;
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].position, before[i].position) << i;
}

// The particles' centres in world space, from the plan's quads.
std::vector<Vec3> Centres(const FramePlan& plan) {
    std::vector<Vec3> out;
    for (size_t i = 0; i + 3 < plan.particleVertices.size(); i += 4)
        out.push_back((plan.particleVertices[i].position + plan.particleVertices[i + 2].position) * 0.5f);
    return out;
}

TEST(ParticleSystem, MovesBySpeedAndGravityFromItsShapeInWorldOrLocalSpace) {
    // Gravity alone: a still particle falls 1/2 g t^2 (the simulation steps per frame, so a little more).
    {
        ParticleWorld fall(Sparks(R"("shape": 0, "startSpeed": [0, 0], "gravityModifier": 1, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 1}], "startLifetime": [5, 5])"));
        fall.Frames(1);
        fall.Seconds(1);
        std::vector<Vec3> c = Centres(fall.renderer.LastPlan());
        ASSERT_EQ(c.size(), 1u);
        EXPECT_NEAR(c[0].y, -0.5 * 9.81, 0.1);
        EXPECT_NEAR(c[0].x, 0, 1e-4);
        EXPECT_NEAR(c[0].z, 10, 1e-4);
    }  // the renderer draws every enabled system of the process: one world at a time

    // A cone of 20 degrees and radius 0.5, turned to point along +x: every particle starts within
    // the disc and flies within the cone's angle of its axis.
    {
        ParticleWorld cone(
            R"({"name": "Sparks", "position": [0, 0, 10], "rotation": [0, 0, -90], "components": [
        {"type": "ParticleSystem", "shape": 2, "radius": 0.5, "coneAngle": 20, "startSpeed": [1, 1],
         "rateOverTime": 0, "bursts": [{"time": 0, "count": 300}], "startLifetime": [5, 5]}]})");
        cone.Frames(1);
        std::vector<Vec3> start = Centres(cone.renderer.LastPlan());
        cone.Seconds(1);
        std::vector<Vec3> later = Centres(cone.renderer.LastPlan());
        ASSERT_EQ(start.size(), 300u);
        ASSERT_EQ(later.size(), 300u);
        const Vec3 axis = cone.Find("Sparks")->GetTransform().Up();
        ASSERT_NEAR(axis.x, 1, 1e-4);
        float widest = 0;
        for (size_t i = 0; i < start.size(); ++i) {
            EXPECT_LE(glm::length(start[i] - Vec3(0, 0, 10)), 0.5f + 1e-4f);
            Vec3 flight = glm::normalize(later[i] - start[i]);
            float angle = glm::degrees(std::acos(Clamp(glm::dot(flight, axis), -1, 1)));
            EXPECT_LE(angle, 20.01f);
            widest = std::max(widest, angle);
        }
        EXPECT_GT(widest, 15);
    }

    // Moving the emitter drags local-space particles along and leaves world-space ones behind.
    for (bool world : {true, false}) {
        SCOPED_TRACE(world ? "world space" : "local space");
        ParticleWorld w(
            Sparks(std::string(R"("simulateInWorldSpace": )") + (world ? "true" : "false") +
                   R"(, "shape": 0, "startSpeed": [0, 0], "rateOverTime": 0, "bursts": [{"time": 0, "count": 1}])"));
        w.Frames(1);
        w.Find("Sparks")->GetTransform().SetPosition({3, 0, 10});
        w.Frames(1);
        std::vector<Vec3> moved = Centres(w.renderer.LastPlan());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NEAR(moved[0].x, world ? 0 : 3, 1e-4);
    }
}

TEST(ParticleSystem, TheSameSeedRepeatsARunExactly) {
    const std::string fields =
        R"("shape": 1, "radius": 2, "startSpeed": [0.5, 3], "startSize": [0.1, 0.4], "noiseStrength": 1,
        "rateOverTime": 50, "startLifetime": [0.2, 1.5])";
    auto run = [&](uint64_t engineSeed, const std::string& extra) {
        ParticleWorld w(Sparks(fields + extra), engineSeed);
        w.Seconds(1);
        return w.renderer.LastPlan().particleVertices;
    };
    auto same = [](const std::vector<ParticleVertex>& a, const std::vector<ParticleVertex>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].position != b[i].position) return false;
        return true;
    };
    const auto first = run(3, "");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(same(first, run(3, "")));
    EXPECT_FALSE(same(first, run(4, "")));
    // A seed of its own ignores the engine's.
    EXPECT_TRUE(same(run(3, R"(, "randomSeed": 99)"), run(4, R"(, "randomSeed": 99)")));
}

TEST(ParticlePlan, OneCameraFacingBatchPerVisibleSystemFarthestFirst) {
    ParticleWorld w(
        Sparks(
            R"("rateOverTime": 20, "startSpeed": [0, 0], "startSize": [0.5, 0.5], "shape": 0, "startLifetime": [9, 9])") +
        ", " +
        R"({"name": "Far", "position": [2, 0, 30], "components": [{"type": "ParticleSystem", "blend": 1, "rateOverTime": 10,
                         "startSpeed": [0, 0], "shape": 0, "startLifetime": [9, 9]}]},
                       {"name": "Behind", "position": [0, 0, -20], "components": [{"type": "ParticleSystem", "rateOverTime": 10,
                         "startSpeed": [0, 0], "shape": 0, "startLifetime": [9, 9]}]})");
    w.Seconds(1);
    const FramePlan& plan = w.renderer.LastPlan();
    ASSERT_EQ(plan.particleDraws.size(), 2u);  // the one behind the camera is culled
    const ParticleDraw& far = plan.particleDraws[0];
    const ParticleDraw& near = plan.particleDraws[1];
    EXPECT_GT(far.distance, near.distance);
    EXPECT_EQ(far.blend, ParticleBlend::Additive);
    EXPECT_EQ(near.blend, ParticleBlend::Alpha);
    EXPECT_EQ(far.texture, ParticleSystem::DefaultTexture());
    EXPECT_EQ(far.quadCount, 10);
    EXPECT_EQ(near.quadCount, 20);
    EXPECT_EQ(plan.particleVertices.size(), 4u * 30);
    EXPECT_EQ(w.renderer.LastStats().particles, 30);

    // Each quad is a square of its size in the camera's plane (the camera looks along +z).
    const ParticleVertex* q = &plan.particleVertices[static_cast<size_t>(near.firstQuad) * 4];
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(q[k].position.z, 10, 1e-4) << k;
    EXPECT_NEAR(glm::length(q[1].position - q[0].position), 0.5, 1e-4);
    EXPECT_NEAR(glm::length(q[3].position - q[0].position), 0.5, 1e-4);
    EXPECT_NEAR(q[1].position.y - q[0].position.y, 0.5, 1e-4);  // bottom-left to top-left is up
    EXPECT_EQ(q[0].uv, Vec2(0, 0));
    EXPECT_EQ(q[2].uv, Vec2(1, 1));

    // Turned off: not drawn.
    w.Find("Far")->SetActive(false);
    w.Frames(1);
    EXPECT_EQ(w.renderer.LastPlan().particleDraws.size(), 1u);
}

TEST(ParticlePlan, SizeAndColourFollowTheirCurvesOverTheLifetime) {
    ParticleWorld w(Sparks(R"("shape": 0, "startSpeed": [0, 0], "rateOverTime": 0, "bursts": [{"time": 0, "count": 1}],
        "startLifetime": [1, 1], "startSize": [1, 1], "startColor": [1, 0.5, 0, 1],
        "sizeOverLifetime": [{"time": 0, "value": 0.5}, {"time": 1, "value": 1.5}],
        "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 0]}, {"time": 0.5, "color": [1, 1, 1, 1]}, {"time": 1, "color": [0, 0, 0, 0]}])"));
    struct Probe {
        double age;
        float side, red, alpha;
    };
    // Born at the end of frame 1, so its age after 1 + n frames is n / 64 s.
    w.Frames(1);
    double age = 0;
    for (const Probe& p :
         {Probe{0, 0.5f, 1, 0}, Probe{0.25, 0.75f, 1, 0.5f}, Probe{0.5, 1, 1, 1}, Probe{0.75, 1.25f, 0.5f, 0.5f}}) {
        SCOPED_TRACE(p.age);
        w.Seconds(p.age - age);
        age = p.age;
        const auto& v = w.renderer.LastPlan().particleVertices;
        ASSERT_EQ(v.size(), 4u);
        EXPECT_NEAR(glm::length(v[1].position - v[0].position), p.side, 1e-4);
        EXPECT_NEAR(v[0].rgba[0], p.red * 255, 1);
        EXPECT_NEAR(v[0].rgba[1], p.red * 0.5 * 255, 1);
        EXPECT_NEAR(v[0].rgba[3], p.alpha * 255, 1);
    }
}

TEST(ParticlePlan, AtMostTheFramesParticleBudgetIsDrawn) {
    std::string objects;
    for (int i = 0; i < 3; ++i)  // 4500 particles
        objects += std::string(i ? ", " : "") + R"({"name": "S)" + std::to_string(i) + R"(", "position": [0, 0, )" +
                   std::to_string(10 + i) +
                   R"(], "components": [{"type": "ParticleSystem", "maxParticles": 1500, "rateOverTime": 0,
                   "startSpeed": [0, 0], "shape": 0, "startLifetime": [9, 9], "bursts": [{"time": 0, "count": 1500}]}]})";
    ParticleWorld w(objects);
    w.Frames(2);
    EXPECT_EQ(w.renderer.LastStats().particles, ParticleSystem::kMaxParticlesPerFrame);
    EXPECT_EQ(w.renderer.LastStats().particlesDropped, 3 * 1500 - ParticleSystem::kMaxParticlesPerFrame);
    EXPECT_EQ(w.renderer.LastPlan().particleVertices.size(), 4u * ParticleSystem::kMaxParticlesPerFrame);
}

// ---- the components that drive particle systems

TEST(SpawnEffect, EmitsForTheSpawnTimeAndStartsAgainEverySpawnTimePlusPause) {
    // The child system would emit for 9 s; SpawnEffect makes each of its loops one cycle of
    // spawnEffectTime (0.5 s) followed by the pause (0.25 s), while the cut-off fades 1 to 0.
    ParticleWorld w(R"({"name": "Spawn", "position": [0, 0, 10], "components": [
        {"type": "MeshRenderer"},
        {"type": "SpawnEffect", "spawnEffectTime": 0.5, "pause": 0.25,
         "fadeIn": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}], "children": [
        {"name": "Dust", "components": [{"type": "ParticleSystem", "looping": false, "duration": 9, "rateOverTime": 16,
          "startLifetime": [0.1, 0.1]}]}]})");
    ParticleSystem& ps = *w.System("Spawn/Dust");
    std::vector<double> starts;  // game clock at the start of each new cycle
    std::vector<double> ends;    // ... and at each end of emission
    bool emitting = false;
    float lastCycle = 1e9f;
    for (int i = 0; i < static_cast<int>(3.1 / kStep); ++i) {
        w.Frames(1);
        if (ps.IsEmitting() && (!emitting || ps.CycleTime() < lastCycle))
            starts.push_back(Time::GameTime() - ps.CycleTime());
        if (!ps.IsEmitting() && emitting) ends.push_back(Time::GameTime());
        emitting = ps.IsEmitting();
        lastCycle = ps.CycleTime();
        const float cutoff = w.Find("Spawn")->GetComponent<MeshRenderer>()->GetMaterial()->GetFloat(Material::kCutoff);
        if (i == 15) {
            EXPECT_FLOAT_EQ(cutoff, 0.5f);  // a quarter second in: halfway
        }
        if (i == 40) {
            EXPECT_FLOAT_EQ(cutoff, 0);  // in the pause
        }
    }
    EXPECT_FLOAT_EQ(ps.duration, 0.5f);
    ASSERT_GE(starts.size(), 4u);
    ASSERT_GE(ends.size(), 3u);
    // The timer counts to spawnEffectTime + pause and restarts in the frame after it gets there
    // (the first loop also counts the frame of Start).
    EXPECT_NEAR(starts[0], 0, 1e-6);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 0.75 + (i > 1 ? kStep : 0), 1e-6) << i;
    for (size_t i = 0; i < ends.size(); ++i) EXPECT_NEAR(ends[i] - starts[i], 0.5, 1e-6) << i;
}

TEST(DemonDisappearEffect, SwitchesItsParticleEffectOnForTheExitAndOffAtTheEnd) {
    ParticleWorld w(R"({"name": "devil", "position": [0, 0, 6], "components": [
        {"type": "DemonDisappearEffect", "emissionDuration": 0.6, "shrinkDuration": 0.1,
         "particleEffectObject": "devil/Heat Distortion"}], "children": [
        {"name": "Heat Distortion", "active": false, "components": [
           {"type": "ParticleSystem", "rateOverTime": 60, "startLifetime": [0.5, 0.8], "startSpeed": [0.3, 0.6],
            "gravityModifier": -0.05, "blend": 1}]}]})");
    SceneObject& heat = *w.Find("devil/Heat Distortion");
    ParticleSystem& ps = *heat.GetComponent<ParticleSystem>();
    w.Seconds(1);
    EXPECT_FALSE(heat.ActiveSelf());
    EXPECT_TRUE(w.renderer.LastPlan().particleDraws.empty());

    w.Find("devil")->GetComponent<game::DemonDisappearEffect>()->PlayDisappear();
    EXPECT_TRUE(heat.ActiveSelf());
    EXPECT_TRUE(ps.IsPlaying());
    w.Seconds(0.5);
    EXPECT_GT(ps.ParticleCount(), 20);
    ASSERT_EQ(w.renderer.LastPlan().particleDraws.size(), 1u);
    EXPECT_EQ(w.renderer.LastPlan().particleDraws[0].blend, ParticleBlend::Additive);

    w.Seconds(0.5);  // the exit is over at 0.7 s
    EXPECT_FALSE(w.Find("devil")->ActiveSelf());
    EXPECT_FALSE(heat.ActiveSelf());
    EXPECT_TRUE(w.renderer.LastPlan().particleDraws.empty());
}

}  // namespace
}  // namespace kv
