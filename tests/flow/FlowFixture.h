// The game's seven scenes in cut-down form (fixtures/Scenes), started through GameHost on a
// headless platform with silent clips of the scenes' lengths, plus the observations the flow
// tests make: scene loads, log lines, clips started, frames by seconds.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/host/GameHost.h"
#include "game/player/PlayerControlBlocker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kv::test {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr const char* kMain = "03 Main Scene";

struct Flow {
    explicit Flow(const std::string& firstScene) {
        // The clips first: scene data naming a missing asset is refused when the scenes are read.
        for (auto [name, seconds] : {std::pair{"Glass Tick", 0.16},
                                     {"KeypadClick", 0.168},
                                     {"Door Closed", 1.0},
                                     {"ENDING ERROR", 0.32},
                                     {"Ambience", 10.0},
                                     {"Drip", 5.0}})
            host.Catalog().Add(AudioClip::Silent(name, seconds));
        auto report = host.LoadDirectories(KV_FLOW_FIXTURES, "/nonexistent");
        for (const std::string& error : report.errors) ADD_FAILURE() << error;
        Random::Seed(7);
        game::PlayerControlBlocker::IsBlocked = false;
        AudioListener::SetVolume(1);
        logSink = Log::AddSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
        sceneListener = runtime().AddSceneLoadedListener([this](Scene& s) { scenes.push_back(s.Name()); });
        AudioSystem::SetClipStartedListener([this](const AudioSource*, const AudioClip& clip) {
            sounds.push_back({clip.Name(), frame});
        });
        EXPECT_TRUE(host.StartScene(firstScene));
    }
    ~Flow() {
        AudioSystem::SetClipStartedListener({});
        Log::RemoveSink(logSink);
        game::PlayerControlBlocker::IsBlocked = false;
        AudioListener::SetVolume(1);
    }

    Runtime& runtime() { return host.GetRuntime(); }
    InputState& In() { return runtime().GetInput(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            runtime().Tick(kFrame);
        }
    }
    // Whole frames covering `seconds` (rounded to the nearest frame).
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    // Frames until the active scene is `name`, at most `limit`; the frames it took, or -1.
    int FramesUntilScene(const std::string& name, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (ActiveScene() == name) return i;
        }
        return -1;
    }
    std::string ActiveScene() { return SceneManager::ActiveSceneName(); }
    // Inactive objects included; survivors are searched too.
    SceneObject* Find(const std::string& path) {
        if (SceneObject* o = runtime().ActiveScene()->FindPath(path)) return o;
        return runtime().Survivors().FindPath(path);
    }
    template <class T>
    T* Get(const std::string& path) {
        SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Active(const std::string& path) { return Find(path) && Find(path)->ActiveInHierarchy(); }
    float Alpha(const std::string& path) {
        auto* image = Get<Image>(path);
        if (!image) ADD_FAILURE() << "no image at " << path << " in " << ActiveScene();
        return image ? image->color.a : -1;
    }
    bool Click(const std::string& path) {
        std::string error;
        bool ok = host.Ui().ClickPath(path, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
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
    int Count(const std::vector<std::string>& lines, const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    int SoundCount(const std::string& clip) const {
        int n = 0;
        for (auto& s : sounds) n += s.clip == clip;
        return n;
    }

    struct Sound {
        std::string clip;
        int frame;
    };

    HeadlessPlatform platform;
    game::GameHost host{&platform};
    std::vector<std::string> logLines;
    std::vector<std::string> scenes;  // every scene load, the first included, in order
    std::vector<Sound> sounds;
    int logSink = 0;
    int sceneListener = 0;
    int frame = 0;
};

}  // namespace kv::test
