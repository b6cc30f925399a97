// The intro's start and skip, the title screen's cursor release, start transition and collar
// display, and the ending scenes' way back to the title.
#include "tests/flow/FlowFixture.h"

#include "engine/text/ITextLabel.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Text.h"
#include "game/flow/AutoSceneChangerWithFade.h"
#include "game/flow/EndingTracker.h"
#include "game/flow/IntroAutoSkipWithTimeline.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

constexpr const char* kIntro = "00 INTRO SCENE";
constexpr const char* kTitle = "01 MAIN MENU";

TEST(Intro, ClicksSkipOnlyAfterTheOneSecondGuard) {
    Flow flow(kIntro);
    flow.Frames(2);
    ASSERT_TRUE(flow.Active("Canvas/Click To Start"));
    // The start button's click comes with the left release; the right button goes down in that
    // very frame, and again half a second later: neither skips.
    flow.In().SetMousePosition({960, 540});
    flow.In().SetMouseButton(0, true);
    flow.Frames(1);
    flow.In().SetMouseButton(0, false);
    flow.In().SetMouseButton(1, true);
    flow.Frames(1);
    flow.In().SetMouseButton(1, false);
    EXPECT_FALSE(flow.Active("Canvas/Click To Start"));
    EXPECT_TRUE(flow.Active("Intro Logo"));  // the timeline plays
    flow.Seconds(0.5);
    flow.MouseClick(2);
    EXPECT_EQ(flow.ActiveScene(), kIntro);
    flow.Seconds(0.5);
    flow.MouseClick(1);
    EXPECT_EQ(flow.ActiveScene(), kTitle);
    EXPECT_THAT(flow.scenes, ElementsAre(kIntro, kTitle));
}

TEST(Intro, WithoutAClickStartsAfterSevenSecondsAndLeavesWhenTheTimelineStops) {
    Flow flow(kIntro);
    auto* prompt = flow.Get<Text>("Canvas/Click To Start/Prompt");
    float lowest = 1, highest = 0;
    for (int i = 0; i < 410; ++i) {  // 6.83 s: still waiting; the prompt pulses between 0 and 1
        flow.Frames(1);
        lowest = std::min(lowest, prompt->color.a);
        highest = std::max(highest, prompt->color.a);
    }
    EXPECT_FALSE(flow.Active("Intro Logo"));
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(highest, 0.95f);
    EXPECT_EQ(prompt->color.r, 1);  // only the alpha pulses
    flow.Seconds(0.25);
    EXPECT_TRUE(flow.Active("Intro Logo"));
    EXPECT_FALSE(flow.Active("Canvas/Click To Start"));
    // The 5-second timeline ends about 12 s after the scene began.
    int frames = flow.FramesUntilScene(kTitle, 400);
    EXPECT_NEAR((flow.frame) * kFrame, 12.0, 0.1) << frames;
}

TEST(Intro, WithoutATimelineWarnsAndOnlyAClickLeaves) {
    Flow flow(kIntro);
    flow.Get<game::IntroAutoSkipWithTimeline>("Intro Director")->timeline = nullptr;
    flow.Frames(1);
    EXPECT_EQ(flow.LogCount("타임라인이 연결되지 않았습니다."), 1);
    flow.Seconds(15);  // started by the timer at 7 s, but nothing ends it
    EXPECT_EQ(flow.ActiveScene(), kIntro);
    EXPECT_FALSE(flow.Active("Intro Logo"));
    flow.MouseClick(0);
    EXPECT_EQ(flow.ActiveScene(), kTitle);
}

TEST(Title, HeldButtonKeepsTheBlockerUpUntilReleasedPlusOneFrame) {
    Flow flow(kTitle);
    flow.runtime.SetCursor(CursorLockMode::Locked, false);
    flow.In().SetMouseButton(0, true);  // still held from the scene before
    flow.Frames(30);
    EXPECT_TRUE(flow.Active("Canvas/UI Blocker"));
    EXPECT_EQ(flow.runtime.CursorLock(), CursorLockMode::Locked);
    flow.In().SetMouseButton(0, false);
    flow.Frames(1);
    EXPECT_TRUE(flow.Active("Canvas/UI Blocker"));
    flow.Frames(1);
    EXPECT_FALSE(flow.Active("Canvas/UI Blocker"));
    EXPECT_EQ(flow.runtime.CursorLock(), CursorLockMode::None);
    EXPECT_TRUE(flow.runtime.CursorVisible());
}

TEST(Title, StartFlashesFadesAndLoadsTheSelectionOnceWhateverTheSecondPress) {
    Flow flow(kTitle);
    flow.Frames(3);
    ASSERT_TRUE(flow.Click("Canvas/Start Button"));
    EXPECT_TRUE(flow.Active("Canvas/White Flash"));
    EXPECT_NEAR(flow.Alpha("Canvas/White Flash"), 1, 0.06f);  // the first step runs with the click
    flow.Seconds(0.15);
    EXPECT_NEAR(flow.Alpha("Canvas/White Flash"), 0.5f, 0.06f);
    flow.Seconds(0.2);
    EXPECT_FALSE(flow.Active("Canvas/White Flash"));
    EXPECT_TRUE(flow.Active("Canvas/Black Fade"));
    // Smooth-step over 4 s: 0.156 at a quarter, 0.5 halfway.
    flow.Seconds(0.95);
    EXPECT_NEAR(flow.Alpha("Canvas/Black Fade"), 0.156f, 0.02f);
    ASSERT_TRUE(flow.Click("Canvas/Start Button"));  // ignored
    flow.Seconds(1);
    EXPECT_NEAR(flow.Alpha("Canvas/Black Fade"), 0.5f, 0.02f);
    int frames = flow.FramesUntilScene("02 Character Select", 200);
    // 0.3 s + 4 s after the first press, not after the second.
    EXPECT_NEAR((flow.frame - 3) * kFrame, 4.3, 0.05) << frames;
    EXPECT_THAT(flow.scenes, ElementsAre(kTitle, "02 Character Select"));
}

struct CollarCase {
    const char* name;
    const char* ending;
    float intactY, brokenY;
};

class CollarAfterEnding : public ::testing::TestWithParam<CollarCase> {};

// The first tracker survives the ending scene; back on the title screen, the copy the title scene
// brings removes itself and the first one's flag places the collars (x and z untouched).
TEST_P(CollarAfterEnding, TheFirstTrackersFlagPlacesTheCollars) {
    Flow flow(kTitle);
    flow.Frames(1);
    EXPECT_FLOAT_EQ(flow.Find("COLLAR")->GetTransform().Position().y, 0.025f);
    EXPECT_FLOAT_EQ(flow.Find("COLLAR BROKEN")->GetTransform().Position().y, -2);
    game::EndingTracker* first = game::EndingTracker::Instance.Get();
    ASSERT_NE(first, nullptr);

    ASSERT_TRUE(flow.runtime.LoadSceneNow(GetParam().ending));
    flow.Frames(1);
    EXPECT_EQ(game::EndingTracker::Instance.Get(), first);
    // 24 s after the ending scene starts, the last 8 of them fading.
    flow.Seconds(15.9);
    EXPECT_FLOAT_EQ(flow.Alpha("Canvas/Fade"), 0);
    flow.Seconds(4);
    EXPECT_NEAR(flow.Alpha("Canvas/Fade"), 0.5f, 0.02f);
    EXPECT_EQ(flow.ActiveScene(), GetParam().ending);
    int frames = flow.FramesUntilScene(kTitle, 300);
    EXPECT_NEAR((frames + 1 + 240 + 954) * kFrame, 24.0, 0.05);
    flow.Frames(1);

    EXPECT_EQ(game::EndingTracker::Instance.Get(), first);
    EXPECT_EQ(SceneObject::FindObjectsOfType<game::EndingTracker>().size(), 1u);
    Vec3 intact = flow.Find("COLLAR")->GetTransform().Position();
    Vec3 broken = flow.Find("COLLAR BROKEN")->GetTransform().Position();
    EXPECT_FLOAT_EQ(intact.y, GetParam().intactY);
    EXPECT_FLOAT_EQ(broken.y, GetParam().brokenY);
    EXPECT_FLOAT_EQ(intact.x, 1.5f);
    EXPECT_FLOAT_EQ(broken.z, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, CollarAfterEnding,
                         ::testing::Values(CollarCase{"ending_A_breaks_it", "04-1 Ending A", -2, 0.025f},
                                           CollarCase{"ending_B_leaves_it", "04-2 Ending B", 0.025f, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Title, ANewRunForgetsTheTrueEnding) {
    {
        Flow flow(kTitle);
        flow.Frames(1);
        game::EndingTracker::Instance->MarkTrueEndingSeen();
    }
    Flow flow(kTitle);
    flow.Frames(1);
    EXPECT_FALSE(game::EndingTracker::Instance->hasSeenTrueEnding);
    EXPECT_FLOAT_EQ(flow.Find("COLLAR")->GetTransform().Position().y, 0.025f);
}

TEST(EndingReturn, AWaitNoLongerThanTheFadeFadesAtOnce) {
    Flow flow("04-2 Ending B");
    auto* changer = flow.Get<game::AutoSceneChangerWithFade>("Return");
    changer->waitDuration = 2;
    changer->fadeDuration = 3;
    flow.Seconds(1.5);
    EXPECT_NEAR(flow.Alpha("Canvas/Fade"), 0.5f, 0.02f);
    int frames = flow.FramesUntilScene(kTitle, 120);
    EXPECT_NEAR((frames + 90) * kFrame, 3.0, 0.05);
}

}  // namespace
}  // namespace kv::test
