// A headless runtime with the interface, audio, physics and text systems, the game's presentation
// components, clips made on demand, and observers for log lines and started sounds. Scenes are
// given as a JSON list of objects; Element() and Canvas() write the usual interface entries.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/RenderModule.h"
#include "engine/text/WorldText.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Ui.h"
#include "game/GameRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kv::test {

// One frame at 60 frames a second, for stepping effects by hand.
inline constexpr float kFrame = 1.0f / 60.0f;

struct PresentationWorld {
    static constexpr double kFrame = 1.0 / 60.0;

    PresentationWorld() {
        game::RegisterAllComponents();
        Random::Seed(7);
        runtime.AddSystem(&physics);
        runtime.AddSystem(&ui);
        runtime.AddSystem(&audio);
        runtime.AddSystem(&timelines);
        runtime.SetSceneProvider(&provider);
        logSink = Log::AddSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
        AudioSystem::SetClipStartedListener([this](const AudioSource*, const AudioClip& clip) {
            sounds.push_back(clip.Name());
        });
    }
    ~PresentationWorld() {
        AudioSystem::SetClipStartedListener({});
        Log::RemoveSink(logSink);
    }

    AudioClip* Clip(const std::string& name, double seconds = 0.5) {
        if (auto* c = catalog.Find<AudioClip>(name)) return c;
        return catalog.Add(AudioClip::Silent(name, seconds));
    }
    // Loads a scene made of `objects` (a JSON list) without running a frame.
    void Load(const std::string& objects) {
        provider.AddScene("S", R"({"name": "S", "objects": )" + objects + "}", "S.json");
        runtime.SetBuildList({"S"});
        ASSERT_TRUE(runtime.LoadSceneNow("S"));
    }
    SceneObject* Find(const std::string& path) const { return runtime.ActiveScene()->FindPath(path); }
    template <class T>
    T* Get(const std::string& path) const {
        SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(kFrame);
    }
    // Runs frames until the game clock has passed `seconds` more (scaled time).
    void RunFor(double seconds) {
        double until = Time::GameTime() + seconds - 1e-9;
        while (Time::GameTime() < until) runtime.Tick(kFrame);
    }
    // Moves the mouse to (x, y) pixels from the bottom-left corner and runs a frame.
    void MoveTo(float x, float y) {
        runtime.GetInput().SetMousePosition({x, platform.ScreenSize().y - y});
        Frames(1);
    }
    void Click() {
        runtime.GetInput().SetMouseButton(0, true);
        Frames(1);
        runtime.GetInput().SetMouseButton(0, false);
        Frames(1);
    }
    int Count(const std::string& clip) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip));
    }
    float Scale(const std::string& path) const { return Find(path)->GetTransform().LocalScale().x; }

    AssetCatalog catalog;
    HeadlessPlatform platform;
    JsonSceneProvider provider{&catalog};
    Runtime runtime{&platform};
    PhysicsSystem physics;
    UiSystem ui;
    AudioSystem audio;
    TimelineSystem timelines;
    std::vector<std::string> logLines;
    std::vector<std::string> sounds;  // every clip started, one-shots included
    int logSink = 0;
};

// An interface element: a RectTransform at `pos` (anchored at the parent's centre) of `size`, the
// given extra components (JSON objects, comma-separated) and children.
inline std::string Element(const std::string& name, Vec2 pos, Vec2 size, const std::string& components = "",
                           const std::string& children = "", bool active = true) {
    char rect[160];
    std::snprintf(rect, sizeof rect, R"({"type": "RectTransform", "anchoredPosition": [%g, %g], "sizeDelta": [%g, %g]})",
                  double(pos.x), double(pos.y), double(size.x), double(size.y));
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "components": [)" +
           rect + (components.empty() ? "" : ", " + components) + R"(], "children": [)" + children + "]}";
}

inline std::string Canvas(const std::string& children) {
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children + "]}";
}

}  // namespace kv::test
