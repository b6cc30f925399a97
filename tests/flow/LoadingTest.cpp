// The loading scene's stepped gauge over a background load of the main scene, fully loaded or held
// back at a fixed progress, and its sound, fade and activation.
#include "tests/flow/FlowFixture.h"

#include "engine/ui/CanvasGroup.h"

#include <gmock/gmock.h>

namespace kv::test {
namespace {

constexpr const char* kLoading = "99 Loading Scene";

// Hands the main scene's preparation on, reporting at most `*limit` of its progress.
class HeldProvider : public SceneProvider {
  public:
    HeldProvider(SceneProvider& inner, const float* limit) : inner_(inner), limit_(limit) {}
    std::unique_ptr<ScenePreparation> Prepare(const std::string& name) override {
        auto prep = inner_.Prepare(name);
        if (!prep || name != kMain) return prep;
        return std::make_unique<Held>(std::move(prep), limit_);
    }

  private:
    struct Held : ScenePreparation {
        Held(std::unique_ptr<ScenePreparation> p, const float* l) : inner(std::move(p)), limit(l) {}
        float Step() override { return std::min(inner->Step(), *limit); }
        void Instantiate(Scene& scene) override { inner->Instantiate(scene); }
        std::unique_ptr<ScenePreparation> inner;
        const float* limit;
    };
    SceneProvider& inner_;
    const float* limit_;
};

struct BarStep {
    float fill;
    double at;  // seconds since the scene began
};

// Frames until the main scene is active or `limit` frames passed, noting every new fill amount.
std::vector<BarStep> WatchBar(Flow& flow, int limit, bool* alphaZeroWhileEmpty) {
    std::vector<BarStep> steps;
    auto* bar = flow.Get<Image>("Loading Canvas/Bar");
    float last = 0;
    for (int i = 0; i < limit && flow.ActiveScene() == kLoading; ++i) {
        flow.Frames(1);
        if (flow.ActiveScene() != kLoading) break;
        if (bar->FillAmount() == 0 && bar->color.a != 0) *alphaZeroWhileEmpty = false;
        if (bar->FillAmount() != last) {
            last = bar->FillAmount();
            steps.push_back({last, flow.frame * kFrame});
        }
    }
    return steps;
}

TEST(Loading, AFullyLoadedSceneStillTakesTenStepsThenSoundFadeAndActivation) {
    Flow flow(kLoading);
    EXPECT_FLOAT_EQ(flow.Get<CanvasGroup>("Loading Canvas")->Alpha(), 0);
    flow.Frames(2);
    EXPECT_FLOAT_EQ(flow.Get<CanvasGroup>("Loading Canvas")->Alpha(), 1);
    EXPECT_FLOAT_EQ(flow.Alpha("Loading Canvas/Bar"), 0);
    bool hidden = true;
    std::vector<BarStep> steps = WatchBar(flow, 1200, &hidden);
    EXPECT_TRUE(hidden);
    ASSERT_EQ(steps.size(), 10u);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(steps[i].fill, 0.1f * static_cast<float>(i + 1), 1e-5f);
        if (i > 0) {  // 3 / 6 s plus 0.1 to 0.3 s each (a frame either side)
            double gap = steps[i].at - steps[i - 1].at;
            EXPECT_GE(gap, 0.6 - kFrame);
            EXPECT_LE(gap, 0.8 + kFrame);
        }
    }
    // The gauge reads full at once with the sound, then 1.5 s of fade, then the main scene.
    ASSERT_EQ(flow.Count("Door Closed"), 1);
    int soundFrame = 0;
    for (auto& sound : flow.sounds)
        if (sound.clip == "Door Closed") soundFrame = sound.frame;
    EXPECT_NEAR(soundFrame * kFrame, steps.back().at, 1e-9);
    EXPECT_EQ(flow.ActiveScene(), kMain);
    EXPECT_NEAR((flow.frame - soundFrame) * kFrame, 1.5, 0.05);
}

TEST(Loading, TheOverlayFadesOverOneAndAHalfSeconds) {
    Flow flow(kLoading);
    while (flow.Count("Door Closed") == 0 && flow.frame < 1200) flow.Frames(1);
    EXPECT_FLOAT_EQ(flow.Alpha("Loading Canvas/Bar"), 1);
    flow.Seconds(0.75);
    EXPECT_NEAR(flow.Alpha("Loading Canvas/Black Overlay"), 0.5f, 0.03f);
}

TEST(Loading, TheBarWaitsForAHeldBackLoadAndResumesWithIt) {
    float limit = 0.5f;  // progress 0.45
    Flow flow(kLoading);
    HeldProvider held(flow.host->Provider(), &limit);
    flow.runtime.SetSceneProvider(&held);
    bool hidden = true;
    std::vector<BarStep> steps = WatchBar(flow, 600, &hidden);  // 10 s
    ASSERT_FALSE(steps.empty());
    EXPECT_FLOAT_EQ(steps.back().fill, 0.5f);
    EXPECT_LT(steps.back().at, 5);  // reached well before, and held since
    EXPECT_EQ(flow.Count("Door Closed"), 0);
    limit = 1;
    steps = WatchBar(flow, 600, &hidden);  // from 0.5 on in steps of 0.1
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_FLOAT_EQ(steps.front().fill, 0.5f);
    EXPECT_FLOAT_EQ(steps.back().fill, 1);
    EXPECT_GT(flow.FramesUntilScene(kMain, 120), 0);
    EXPECT_EQ(flow.Count("Door Closed"), 1);
}

}  // namespace
}  // namespace kv::test
