// The timed blend: one step a frame with the share of the time gone by, exactly 1 last, and the
// awaiting routine going on in the frame after it; a step that returns false ends it at once; no
// step at all for no time; scaled time stands still in a pause while unscaled time runs on.
#include "engine/core/Time.h"
#include "game/world/Blend.h"
#include "tests/world/WorldFixture.h"

#include <cstdint>
#include <vector>

namespace kv::test {
namespace {

class Blender : public Component {
public:
    static void Describe(Fields<Blender>&) {}

    std::vector<float> steps;
    std::vector<uint64_t> stepFrames;
    bool done = false;
    uint64_t doneFrame = 0;

    // stopAfter > 0: the step asks to stop after that many calls.
    Routine Run(float seconds, bool real, int stopAfter = 0) {
        auto step = [this, stopAfter](float f) {
            steps.push_back(f);
            stepFrames.push_back(Time::FrameCount());
            return stopAfter <= 0 || static_cast<int>(steps.size()) < stopAfter;
        };
        if (real) {
            co_await game::RealBlend(seconds, step);
        } else {
            co_await game::Blend(seconds, step);
        }
        done = true;
        doneFrame = Time::FrameCount();
    }
};

Blender& StartBlend(float seconds, bool real, int stopAfter = 0) {
    auto* b = SceneObject::Create("Blender")->AddComponent<Blender>();
    b->StartRoutine(b->Run(seconds, real, stopAfter));
    return *b;
}

TEST(Blend, StepsOncePerFrameUpToExactlyOneThenGoesOnTheFrameAfter) {
    for (bool real : {false, true}) {
        World w;
        w.Frames(1);
        // Not a whole number of frames: the seventh frame's share would be 7 / 6.3 unclamped.
        Blender& b = StartBlend(0.105f, real);
        w.Frames(20);
        ASSERT_TRUE(b.done);
        ASSERT_EQ(b.steps.size(), 7u);
        EXPECT_EQ(b.steps.back(), 1.0f);
        for (size_t i = 1; i < b.steps.size(); ++i) {
            EXPECT_GT(b.steps[i], b.steps[i - 1]);
            EXPECT_EQ(b.stepFrames[i], b.stepFrames[i - 1] + 1);
        }
        EXPECT_LT(b.steps[b.steps.size() - 2], 1.0f);
        EXPECT_NEAR(b.steps.front(), 1 / 6.3f, 1e-4);
        EXPECT_EQ(b.doneFrame, b.stepFrames.back() + 1);
    }
}

TEST(Blend, AStepReturningFalseEndsItInThatFrame) {
    World w;
    w.Frames(1);
    Blender& b = StartBlend(1, false, 2);
    w.Frames(10);
    ASSERT_EQ(b.steps.size(), 2u);
    EXPECT_TRUE(b.done);
    EXPECT_EQ(b.doneFrame, b.stepFrames.back());
}

TEST(Blend, NoTimeMeansNoStep) {
    for (float seconds : {0.0f, -1.0f}) {
        World w;
        w.Frames(1);
        Blender& b = StartBlend(seconds, false);
        EXPECT_TRUE(b.done);
        EXPECT_TRUE(b.steps.empty());
    }
}

TEST(Blend, ScaledTimeWaitsOutAPauseWhileUnscaledRunsOn) {
    World w;
    w.Frames(1);
    Blender& scaled = StartBlend(0.1f, false);
    Blender& real = StartBlend(0.1f, true);
    w.runtime.SetTimeScale(0);
    w.Frames(20);
    EXPECT_TRUE(real.done);
    EXPECT_EQ(real.steps.back(), 1.0f);
    EXPECT_FALSE(scaled.done);
    EXPECT_LT(scaled.steps.back(), 0.2f);  // only what ran before the pause
    w.runtime.SetTimeScale(1);
    w.Frames(20);
    EXPECT_TRUE(scaled.done);
    EXPECT_EQ(scaled.steps.back(), 1.0f);
}

}  // namespace
}  // namespace kv::test
