// The game's seven scenes in cut-down form (fixtures/Scenes), started through the game fixture's
// host with silent clips of the scenes' lengths, plus what the flow tests observe besides: scene
// loads, and input by frames.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/player/PlayerControlBlocker.h"
#include "tests/support/GameFixture.h"

#include <string>
#include <vector>

namespace kv::test {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr const char* kMain = "03 Main Scene";

struct Flow : GameFixture {
    explicit Flow(const std::string& firstScene) : GameFixture(Host{}) {
        // The clips first: scene data naming a missing asset is refused when the scenes are read.
        for (auto [name, seconds] : {std::pair{"Glass Tick", 0.16},
                                     {"KeypadClick", 0.168},
                                     {"Door Closed", 1.0},
                                     {"ENDING ERROR", 0.32},
                                     {"Ambience", 10.0},
                                     {"Drip", 5.0}})
            catalog.Add(AudioClip::Silent(name, seconds));
        auto report = host->LoadDirectories(KV_FLOW_FIXTURES, "/nonexistent");
        for (const std::string& error : report.errors) ADD_FAILURE() << error;
        Random::Seed(7);
        sceneListener = runtime.AddSceneLoadedListener([this](Scene& s) { scenes.push_back(s.Name()); });
        EXPECT_TRUE(host->StartScene(firstScene));
    }

    // Frames until the active scene is `name`, at most `limit`; the frames it took, or -1.
    int FramesUntilScene(const std::string& name, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (ActiveScene() == name) return i;
        }
        return -1;
    }
    std::string ActiveScene() { return SceneManager::ActiveSceneName(); }
    float Alpha(const std::string& path) {
        auto* image = Get<Image>(path);
        if (!image) ADD_FAILURE() << "no image at " << path << " in " << ActiveScene();
        return image ? image->color.a : -1;
    }
    // One frame with the mouse button down, one with it up.
    void MouseClick(int button) {
        In().SetMouseButton(button, true);
        Frames(1);
        In().SetMouseButton(button, false);
        Frames(1);
    }
    void PressKey(KeyCode key) {
        In().SetKey(key, true);
        Frames(1);
        In().SetKey(key, false);
        Frames(1);
    }
    // Moves the mouse over the centre of the element at `path` (a frame delivers enter/exit).
    void Hover(const std::string& path) {
        RectLayout layout;
        ASSERT_TRUE(ComputeLayout(*Find(path), layout)) << path;
        Vec2 centre = layout.ToScreen(layout.Center());
        In().SetMousePosition(Vec2{centre.x, 1080 - centre.y});
        Frames(1);
    }

    std::vector<std::string> scenes;  // every scene load, the first included, in order
    int sceneListener = 0;
};

}  // namespace kv::test
