// The adaptive render scale: steps by the mean frame interval of each stretch, within its bounds,
// blind to stalls; and the renderer following it until a fixed scale is set.
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/RenderScaleGovernor.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kv {
namespace {

// Feeds `seconds` of frames of `interval` seconds and returns the scale after each second.
std::vector<float> Play(RenderScaleGovernor& governor, double interval, int seconds) {
    std::vector<float> scales;
    const int perSecond = static_cast<int>(1.0 / interval + 0.5);
    for (int s = 0; s < seconds; ++s) {
        for (int f = 0; f < perSecond; ++f) governor.AddFrame(interval);
        scales.push_back(governor.Scale());
    }
    return scales;
}

TEST(RenderScaleGovernorTest, StepsDownWhenSlowUpWhenRoomyAndHoldsInBetween) {
    RenderScaleGovernor governor({.minScale = 0.5f, .maxScale = 0.75f, .step = 0.05f, .targetInterval = 1.0 / 30});
    EXPECT_FLOAT_EQ(governor.Scale(), 0.75f) << "starts sharp";
    // A little slow (27 frames a second against 30): one step a stretch, down to the minimum.
    std::vector<float> down = Play(governor, 1.0 / 27, 8);
    float previous = 0.75f;
    for (size_t i = 0; i < down.size(); ++i) {
        const float drop = previous - down[i];
        EXPECT_TRUE(std::fabs(drop) < 1e-5f || std::fabs(drop - 0.05f) < 1e-5f) << "second " << i << ": " << drop;
        previous = down[i];
    }
    EXPECT_NEAR(down.back(), 0.5f, 1e-5f);

    // 32 frames a second: a little over the target's rate, not enough room to step up.
    for (float scale : Play(governor, 1.0 / 32, 3)) EXPECT_NEAR(scale, 0.5f, 1e-5f);
    // 28 a second: a little under, still within the band.
    for (float scale : Play(governor, 1.0 / 28, 3)) EXPECT_NEAR(scale, 0.5f, 1e-5f);

    // One step a stretch (a stretch may straddle the change of pace), up to the maximum.
    std::vector<float> up = Play(governor, 1.0 / 60, 8);
    EXPECT_GT(up[1], 0.5f);
    for (size_t i = 1; i < up.size(); ++i) EXPECT_LE(up[i] - up[i - 1], 0.05f + 1e-5f) << "second " << i;
    EXPECT_NEAR(up.back(), 0.75f, 1e-5f) << "never above the maximum";
}

// Far slower than the target: the scale drops by what the pixels' share says would meet it, in
// one stretch (20 frames a second against 30: 0.75 * sqrt(20 / 30) = 0.61), and never under the
// minimum.
TEST(RenderScaleGovernorTest, FarUnderTheTargetDropsInProportionAtOnce) {
    RenderScaleGovernor governor({.minScale = 0.4f, .maxScale = 0.75f, .step = 0.05f, .targetInterval = 1.0 / 30});
    std::vector<float> scales = Play(governor, 1.0 / 20, 4);
    const float factor = std::sqrt(20.0f / 30.0f);
    EXPECT_NEAR(scales[0], 0.75f * factor, 1e-3f);
    EXPECT_NEAR(scales[1], 0.75f * factor * factor, 1e-3f);
    EXPECT_NEAR(scales[2], 0.75f * factor * factor * factor, 1e-3f);
    EXPECT_NEAR(scales[3], 0.4f, 1e-5f) << "never under the minimum";
}

TEST(RenderScaleGovernorTest, StallsAndNonsenseIntervalsAreNotFrames) {
    RenderScaleGovernor governor({.minScale = 0.5f, .maxScale = 0.75f, .step = 0.05f, .targetInterval = 1.0 / 30});
    for (double interval : {0.5, 2.0, 0.0, -1.0, 30.0}) governor.AddFrame(interval);
    EXPECT_FLOAT_EQ(governor.Scale(), 0.75f) << "a load or a hidden page is no reason to blur";
    // Smooth frames with a stall among them: the stall neither counts nor drags the mean down.
    for (int i = 0; i < 30; ++i) governor.AddFrame(i == 10 ? 1.0 : 1.0 / 30);
    EXPECT_FLOAT_EQ(governor.Scale(), 0.75f);
}

// A renderer on a 1280 x 720 headless screen, its scale following the frame rate.
struct AdaptiveRenderer {
    HeadlessPlatform platform{Vec2{1280, 720}};
    Runtime runtime{&platform};
    RenderSystem renderer;
    explicit AdaptiveRenderer(float minScale) {
        runtime.AddSystem(&renderer);
        renderer.SetAdaptiveScale(minScale, 0.75f, 30);
    }
};

TEST(RenderScaleGovernorTest, TheRendererFollowsItUntilAFixedScaleIsSet) {
    AdaptiveRenderer w(0.5f);
    Runtime& runtime = w.runtime;
    RenderSystem& renderer = w.renderer;
    EXPECT_TRUE(renderer.AdaptiveScale());
    for (int i = 0; i < 28; ++i) runtime.Tick(1.0 / 27);  // a little slow for a second: one step
    EXPECT_NEAR(renderer.RenderScale(), 0.7f, 1e-5f);
    renderer.SetRenderScale(0.9f);
    EXPECT_FALSE(renderer.AdaptiveScale());
    for (int i = 0; i < 45; ++i) runtime.Tick(1.0 / 15);
    EXPECT_FLOAT_EQ(renderer.RenderScale(), 0.9f);
}

// A held still view (a puzzle's close-up) is drawn at the full resolution, and its slow frames do
// not step the scale down: released, the scene is drawn at the scale it had before.
TEST(RenderScaleGovernorTest, AHeldStillViewIsDrawnAtFullScaleAndLeavesTheScaleAlone) {
    AdaptiveRenderer w(0.4f);
    Runtime& runtime = w.runtime;
    RenderSystem& renderer = w.renderer;
    runtime.Tick(1.0 / 30);
    EXPECT_EQ(renderer.LastPlan().sceneSize, (Vec2{960, 540}));
    renderer.SetFullScaleHold(true);
    for (int i = 0; i < 45; ++i) runtime.Tick(1.0 / 12);
    EXPECT_EQ(renderer.LastPlan().sceneSize, (Vec2{1280, 720}));
    renderer.SetFullScaleHold(false);
    runtime.Tick(1.0 / 30);
    EXPECT_FLOAT_EQ(renderer.RenderScale(), 0.75f);
    EXPECT_EQ(renderer.LastPlan().sceneSize, (Vec2{960, 540}));
}

}  // namespace
}  // namespace kv
