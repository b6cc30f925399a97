// The game played as a person plays it, from the intro by input only (walking, aiming, clicks,
// drags and keys), over the shipped scenes and generated art: the scripts of scripts/ chained in
// route order, with the chosen character's name and padlock code written in.
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/flow/EndingTracker.h"
#include "game/host/GameHost.h"
#include "tools/kvplay/GameHooks.h"
#include "tools/kvplay/ScriptRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kv::test {
namespace {

struct Character {
    const char* button;  // its portrait under the selection's "Canvas/default image"
    const char* code;    // the padlock's code, wheels A to D
};

const Character kCharacters[] = {
    {"01 Tavo", "0974"}, {"02 Mirel", "7863"}, {"03 Kest", "0958"}, {"04 Oren", "0836"},
    {"05 Dalvi", "0839"}, {"06 Pell", "0869"}, {"07 Brisa", "0963"},
};

std::string ReadScript(const std::string& name) {
    std::ifstream in(std::string(KV_PLAY_SCRIPTS) + "/" + name + ".kvplay");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

void ReplaceAll(std::string& text, const std::string& marker, const std::string& with) {
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + with.size()))
        text.replace(at, marker.size(), with);
}

// The scripts in order, with CHARACTER and the padlock's wheel clicks written in.
std::string Compose(const std::vector<std::string>& parts, const Character& who) {
    std::string clicks;
    const char* wheels[] = {"A", "B", "C", "D"};
    for (int wheel = 0; wheel < 4; ++wheel)
        for (int n = 0; n < who.code[wheel] - '0'; ++n)
            clicks += std::string("click \"PADLOCK_WHEELS/Slot ") + wheels[wheel] + "\"\n";
    std::string script;
    for (const std::string& part : parts) {
        std::string text = ReadScript(part);
        ReplaceAll(text, "CHARACTER", who.button);
        ReplaceAll(text, "PADLOCK CLICKS\n", clicks);
        script += "# ----- " + part + "\n" + text;
    }
    return script;
}

// The game as kvplay starts it, from scene 0.
struct Game {
    Game() {
        Random::Seed(1);
        auto report = host.LoadDirectories(KV_SOURCE_ASSETS_DIR, KV_ART_DIR);
        for (const std::string& error : report.errors) ADD_FAILURE() << error;
        EXPECT_TRUE(host.StartScene(0));
    }
    ~Game() { game::EndingTracker::Instance = nullptr; }

    // Runs the script; on failure the log's last lines go to the test's output.
    bool Run(const std::string& script) {
        tools::ScriptRunner runner(host.GetRuntime(), log, tools::GameHooks(host));
        auto begun = std::chrono::steady_clock::now();
        bool ok = runner.Run(script);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        std::printf("played %.1f s of game in %.1f s\n", host.GetRuntime().UnscaledTime(), seconds);
        if (!ok) {
            std::string text = log.str();
            size_t from = text.size() > 6000 ? text.rfind('\n', text.size() - 6000) : 0;
            ADD_FAILURE() << "the playthrough stopped; the log's end:\n" << text.substr(from);
        }
        return ok;
    }

    HeadlessPlatform platform;
    game::GameHost host{&platform};
    std::ostringstream log;
};

std::string Name(const ::testing::TestParamInfo<int>& info) { return std::string(kCharacters[info.param].button + 3); }

class Road : public ::testing::TestWithParam<int> {};

// As far as the main scene is built: the route's areas land one by one.
TEST_P(Road, ToTheMainScene) {
    Game game;
    EXPECT_TRUE(game.Run(Compose({"front_road", "room01"}, kCharacters[GetParam()])));
}

INSTANTIATE_TEST_SUITE_P(Playthrough, Road, ::testing::Range(0, 7), Name);

}  // namespace
}  // namespace kv::test
