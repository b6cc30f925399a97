// The whole game on the headless platform over the real scene data and art, for scene tests: the
// game fixture's host with the content folders loaded, a scene started by name or build index, and
// kvplay scripts run by input with the sounds they hear. Targets that include it define
// KV_SOURCE_ASSETS_DIR and KV_ART_DIR (see tests/mainatmosphere/CMakeLists.txt).
#pragma once

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "game/flow/EndingTracker.h"
#include "game/host/Hooks.h"
#include "game/player/PlayerControlBlocker.h"
#include "tests/support/GameFixture.h"
#include "tools/kvplay/GameHooks.h"
#include "tools/kvplay/ScriptRunner.h"

#include <functional>
#include <sstream>
#include <string>

namespace kv::test {

class SceneGame : public GameFixture {
public:
    // Loads the content and starts `firstScene` (a name, or "" for build index 0), seeded so that
    // random choices repeat from run to run.
    explicit SceneGame(const std::string& firstScene, unsigned seed = 1) : GameFixture(Host{}) {
        Random::Seed(seed);
        auto report = host->LoadDirectories(KV_SOURCE_ASSETS_DIR, KV_ART_DIR);
        for (const std::string& error : report.errors) ADD_FAILURE() << error;
        hooks = tools::GameHooks(*host);
        onSound = [this](const Sound& s) {
            if (runner_) runner_->SoundStarted(s.clip, s.path);
        };
        EXPECT_TRUE(firstScene.empty() ? host->StartScene(0) : host->StartScene(firstScene)) << firstScene;
    }

    // Runs a kvplay script (input only); on failure the log's end goes to the test's output.
    bool Run(const std::string& script) {
        tools::ScriptRunner runner(runtime, log, hooks);
        runner_ = &runner;
        bool ok = runner.Run(script);
        runner_ = nullptr;
        if (!ok) {
            std::string text = log.str();
            size_t from = text.size() > 6000 ? text.rfind('\n', text.size() - 6000) : 0;
            ADD_FAILURE() << "the script stopped; the log's end:\n" << text.substr(from);
        }
        return ok;
    }
    // Advances the game by whole frames of kvplay's step for `seconds` of game time.
    void Play(double seconds) {
        for (double t = 0; t < seconds; t += tools::ScriptRunner::kFrameSeconds)
            runtime.Tick(tools::ScriptRunner::kFrameSeconds);
    }

    // Stands the body at (x, z) on the main scene's floor (y 5), facing `yaw` degrees.
    void PutPlayer(float x, float z, float yaw) {
        SceneObject* player = Find("Player");
        ASSERT_NE(player, nullptr);
        player->GetTransform().SetPosition({x, 6.03f, z});
        player->GetTransform().SetEulerAngles({0, yaw, 0});
        runtime.Tick(tools::ScriptRunner::kFrameSeconds);
    }
    // Every component of type T in the active scene, inactive objects included.
    template <class T>
    void EachInScene(const std::function<void(T&, const std::string& path)>& visit) {
        std::function<void(SceneObject&, const std::string&)> walk = [&](SceneObject& o, const std::string& path) {
            if (T* c = o.GetComponent<T>()) visit(*c, path);
            for (const auto& child : o.Children()) walk(*child, path + "/" + child->Name());
        };
        for (const auto& root : runtime.ActiveScene()->Roots()) walk(*root, root->Name());
    }

    tools::ScriptRunner::Hooks hooks;
    std::ostringstream log;  // the script runner's observation log

private:
    tools::ScriptRunner* runner_ = nullptr;
};

}  // namespace kv::test
