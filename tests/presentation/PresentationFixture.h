// The presentation fixture: the game fixture's bare runtime with the interface, audio, physics and
// timeline systems, a fixed random seed and clips made on demand. Scenes are given as a JSON list
// of objects; Element() and Canvas() write the usual interface entries.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "engine/text/WorldText.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Ui.h"
#include "tests/support/GameFixture.h"

#include <cstdio>
#include <string>

namespace kv::test {

// One frame at 60 frames a second, for stepping effects by hand.
inline constexpr float kFrame = 1.0f / 60.0f;

struct PresentationWorld : GameFixture {
    PresentationWorld() : GameFixture(Bare{.physics = true, .ui = true, .audio = true, .timelines = true}) {
        Random::Seed(7);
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
    using GameFixture::Click;
    void Click() {
        runtime.GetInput().SetMouseButton(0, true);
        Frames(1);
        runtime.GetInput().SetMouseButton(0, false);
        Frames(1);
    }
    float Scale(const std::string& path) const { return Find(path)->GetTransform().LocalScale().x; }
};

// An interface element: a RectTransform at `pos` (anchored at the parent's centre) of `size`, the
// given extra components (JSON objects, comma-separated) and children.
inline std::string Element(const std::string& name, Vec2 pos, Vec2 size, const std::string& components = "",
                           const std::string& children = "", bool active = true) {
    char rect[160];
    std::snprintf(rect, sizeof rect,
                  R"({"type": "RectTransform", "anchoredPosition": [%g, %g], "sizeDelta": [%g, %g]})", double(pos.x),
                  double(pos.y), double(size.x), double(size.y));
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "components": [)" + rect +
           (components.empty() ? "" : ", " + components) + R"(], "children": [)" + children + "]}";
}

inline std::string Canvas(const std::string& children) {
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children + "]}";
}

}  // namespace kv::test
