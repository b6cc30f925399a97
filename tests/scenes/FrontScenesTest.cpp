// The intro, selection and result scenes as shipped: kvplay scripts (scripts/) run through the
// script runner over the real scene data and generated art, on the headless platform.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/flow/EndingTracker.h"
#include "game/host/GameHost.h"
#include "game/host/Hooks.h"
#include "tools/kvplay/ScriptRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kv::test {
namespace {

std::string ReadScript(const std::string& name) {
    std::ifstream in(std::string(KV_SCENE_SCRIPTS) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// The game as kvplay starts it, from the shipped data; scripts run on its runtime.
struct Game {
    explicit Game(const std::string& firstScene) {
        Random::Seed(1);
        auto report = host.LoadDirectories(KV_SOURCE_ASSETS_DIR, KV_ART_DIR);
        for (const std::string& error : report.errors) ADD_FAILURE() << error;
        hooks.click = [this](const std::string& path, std::string* error) { return game::ClickPath(host, path, error); };
        EXPECT_TRUE(host.StartScene(firstScene)) << firstScene;
    }
    ~Game() { game::EndingTracker::Instance = nullptr; }

    // Runs the script; its observation log goes to `log`, and the engine's lines with it.
    bool Run(const std::string& script) {
        tools::ScriptRunner runner(host.GetRuntime(), log, hooks);
        return runner.Run(script);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.GetRuntime().Tick(tools::ScriptRunner::kFrameSeconds);
    }
    SceneObject* Find(const std::string& path) {
        if (SceneObject* o = host.GetRuntime().ActiveScene()->FindPath(path)) return o;
        return host.GetRuntime().Survivors().FindPath(path);
    }
    float Height(const std::string& path) {
        SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetTransform().Position().y : 0;
    }

    HeadlessPlatform platform;
    game::GameHost host{&platform};
    tools::ScriptRunner::Hooks hooks;
    std::ostringstream log;
};

class IntroLeaves : public ::testing::TestWithParam<const char*> {};

TEST_P(IntroLeaves, ForTheTitle) {
    Game game("00 INTRO SCENE");
    EXPECT_TRUE(game.Run(ReadScript(GetParam()))) << game.log.str();
}

INSTANTIATE_TEST_SUITE_P(ClickOrWait, IntroLeaves, ::testing::Values("intro_click.kvplay", "intro_runs_out.kvplay"));

TEST(Selection, OnlyTheFirstCharacterIsHighlightedBeforeThePointerMoves) {
    Game game("02 Character Select");
    EXPECT_TRUE(game.Run(ReadScript("select_first.kvplay"))) << game.log.str();
}

// The scenes' wiring end to end: button targets, scene names, the surviving choice and the
// loading screen's target.
TEST(FrontRoad, ByClicksFromTheIntroToTheMainScene) {
    Game game("00 INTRO SCENE");
    EXPECT_TRUE(game.Run(ReadScript("front_road.kvplay"))) << game.log.str();
}

class ResultScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(ResultScreen, TakesNoInputAndReturnsToTheTitleWhenItsWaitEnds) {
    Game game(GetParam());
    std::string script = ReadScript("result_no_input.kvplay");
    const std::string marker = "\"SCENE_NAME\"";
    script.replace(script.find(marker), marker.size(), "\"" + std::string(GetParam()) + "\"");
    EXPECT_TRUE(game.Run(script)) << game.log.str();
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
        ASSERT_TRUE(game.host.GetRuntime().LoadSceneNow(ending)) << ending;
        game.Frames(3);
        ASSERT_NE(game::EndingTracker::Instance.Get(), nullptr) << ending;
        EXPECT_TRUE(game::EndingTracker::Instance->hasSeenTrueEnding) << ending;
    }
    ASSERT_TRUE(game.host.GetRuntime().LoadSceneNow("04-2 Ending B"));
    EXPECT_TRUE(game.Run("wait 24.3\nexpect scene \"01 MAIN MENU\"\n")) << game.log.str();
    EXPECT_TRUE(game::EndingTracker::Instance->hasSeenTrueEnding);
    EXPECT_FLOAT_EQ(game.Height("MAIN/Collor Broken"), 0.025f);
    EXPECT_FLOAT_EQ(game.Height("MAIN/Collar"), -2);
}

}  // namespace
}  // namespace kv::test
