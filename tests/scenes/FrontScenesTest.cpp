// The intro, selection and result scenes as shipped: kvplay scripts (scripts/) run through the
// script runner over the real scene data and generated art, on the headless platform.
#include "engine/core/Log.h"
#include "tests/support/SceneGame.h"

#include <string>

namespace kv::test {
namespace {

std::string ReadScript(const std::string& name) { return ReadTextFile(std::string(KV_SCENE_SCRIPTS) + "/" + name); }

// The game as kvplay starts it, from the shipped data; scripts run on its runtime.
struct Game : SceneGame {
    using SceneGame::SceneGame;

    float Height(const std::string& path) {
        SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetTransform().Position().y : 0;
    }
};

class IntroLeaves : public ::testing::TestWithParam<const char*> {};

TEST_P(IntroLeaves, ForTheTitle) {
    Game game("00 INTRO SCENE");
    EXPECT_TRUE(game.Run(ReadScript(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(ClickOrWait, IntroLeaves, ::testing::Values("intro_click.kvplay", "intro_runs_out.kvplay"));

TEST(Selection, OnlyTheFirstCharacterIsHighlightedBeforeThePointerMoves) {
    Game game("02 Character Select");
    EXPECT_TRUE(game.Run(ReadScript("select_first.kvplay")));
}

// The scenes' wiring end to end: button targets, scene names, the surviving choice and the
// loading screen's target.
TEST(FrontRoad, ByClicksFromTheIntroToTheMainScene) {
    Game game("00 INTRO SCENE");
    EXPECT_TRUE(game.Run(ReadScript("front_road.kvplay")));
}

// The title's START by pointer: the pointer's arrival ticks, the click plays the title jingle, and
// both come from the button's own source.
TEST(Title, StartButtonTicksOnHoverAndPlaysTheJingleOnClick) {
    Game game("01 MAIN MENU");
    game.Frames(2);
    EXPECT_TRUE(game.Run("click \"Canvas/START BUTTON\"\nwait 0.2\n"));
    ASSERT_EQ(game.Count("CLICK"), 1);
    ASSERT_EQ(game.Count("KARVALE ESCAPE"), 1);
    for (const auto& s : game.sounds) {
        if (s.clip == "CLICK" || s.clip == "KARVALE ESCAPE") {
            EXPECT_EQ(s.path, "Canvas/START BUTTON") << s.clip;
        }
    }
}

class ResultScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(ResultScreen, TakesNoInputAndReturnsToTheTitleWhenItsWaitEnds) {
    Game game(GetParam());
    std::string script = ReadScript("result_no_input.kvplay");
    const std::string marker = "\"SCENE_NAME\"";
    script.replace(script.find(marker), marker.size(), "\"" + std::string(GetParam()) + "\"");
    EXPECT_TRUE(game.Run(script));
}

INSTANTIATE_TEST_SUITE_P(BothEndings, ResultScreen, ::testing::Values("04-1 Ending A", "04-2 Ending B"));

// The record lives in the title's surviving tracker: the success screen sets it, the failure
// screen after it leaves it set, and the title reached from there stands the broken collar.
TEST(EndingRecord, SuccessSetsItFailureKeepsItAndTheTitleShowsTheBrokenCollar) {
    Game game("01 MAIN MENU");
    game.Frames(2);
    ASSERT_NE(game::EndingTracker::Instance.Get(), nullptr);
    EXPECT_FLOAT_EQ(game.Height("MAIN/Collar"), 0.025f);
    EXPECT_FLOAT_EQ(game.Height("MAIN/Collor Broken"), -2);

    for (const char* ending : {"04-1 Ending A", "04-2 Ending B", "04-1 Ending A"}) {
        ASSERT_TRUE(game.host->GetRuntime().LoadSceneNow(ending)) << ending;
        game.Frames(3);
        ASSERT_NE(game::EndingTracker::Instance.Get(), nullptr) << ending;
        EXPECT_TRUE(game::EndingTracker::Instance->hasSeenTrueEnding) << ending;
    }
    ASSERT_TRUE(game.host->GetRuntime().LoadSceneNow("04-2 Ending B"));
    EXPECT_TRUE(game.Run("wait 24.3\nexpect scene \"01 MAIN MENU\"\n"));
    EXPECT_TRUE(game::EndingTracker::Instance->hasSeenTrueEnding);
    EXPECT_FLOAT_EQ(game.Height("MAIN/Collor Broken"), 0.025f);
    EXPECT_FLOAT_EQ(game.Height("MAIN/Collar"), -2);
}

}  // namespace
}  // namespace kv::test
