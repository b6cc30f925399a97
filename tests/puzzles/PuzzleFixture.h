// A puzzle fixture scene (fixtures/NAME.json) started through the game host on a headless
// platform, with the clips, materials and sprites the fixtures name, and journals of the log lines
// and the clips started (with the frame they started in).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "game/host/GameHost.h"
#include "game/player/IInteractable.h"
#include "game/player/PlayerControlBlocker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kv::test {

inline std::string ReadPuzzleFixture(const std::string& name) {
    std::ifstream in(std::string(KV_PUZZLE_FIXTURES) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The assets the fixtures refer to, added once to the global catalog the host reads.
inline void AddPuzzleAssets() {
    static bool done = false;
    if (done) return;
    done = true;
    AssetCatalog& catalog = AssetCatalog::Global();
    for (const char* clip :
         {"KeypadClick", "Keycard_Granted", "Keycard_Denied", "DoorOpen", "Switch", "Safe Box Open",
          "PadlockUnlock", "SafeTry", "Shutter", "Submarine Effect", "error lever sound", "Paper"})
        catalog.Add(AudioClip::Silent(clip, 0.1));
    for (const char* name : {"LIGHT RED", "LIGHT GREEN", "LAMP REST"}) {
        auto material = std::make_unique<Material>();
        material->SetName(name);
        catalog.Add(std::move(material));
    }
    for (const char* name :
         {"Hint 0", "Hint 1", "Hint 2", "Hint 3", "Hint 4", "Hint 5", "Hint 6", "Hint All", "Old"}) {
        auto sprite = std::make_unique<Sprite>();
        sprite->SetName(name);
        catalog.Add(std::move(sprite));
    }
}

struct PuzzleWorld {
    struct Sound {
        std::string clip;
        std::string source;
        int frame;
    };

    // `scene` is the scene's name inside `file`.
    PuzzleWorld(const std::string& scene, const std::string& file) {
        AddPuzzleAssets();
        game::PlayerControlBlocker::IsBlocked = false;
        host.Provider().AddPrefab("Drag Line", ReadPuzzleFixture("Drag Line.json"), "Drag Line.json");
        host.Provider().AddScene(scene, ReadPuzzleFixture(file), file);
        logSink = Log::AddSink([this](LogLevel, std::string_view line) {
            logLines.emplace_back(line);
            if (line.find(".json:") != std::string_view::npos) contentErrors.emplace_back(line);
        });
        AudioSystem::SetClipStartedListener([this](const AudioSource* source, const AudioClip& clip) {
            sounds.push_back({clip.Name(), source ? source->Object().Path() : "(point)", frame});
        });
        EXPECT_TRUE(host.StartScene(scene));
        EXPECT_TRUE(contentErrors.empty()) << contentErrors.front();
    }
    ~PuzzleWorld() {
        AudioSystem::SetClipStartedListener({});
        Log::RemoveSink(logSink);
        game::PlayerControlBlocker::IsBlocked = false;
    }

    Runtime& Rt() { return host.GetRuntime(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            Rt().Tick(1.0 / 60.0);
        }
    }
    // Whole frames covering `seconds` of game time at 60 frames a second.
    void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds * 60 - 1e-9))); }

    SceneObject* Find(const std::string& path) { return Rt().ActiveScene()->FindPath(path); }
    template <class T>
    T* Get(const std::string& path) {
        SceneObject* o = Find(path);
        EXPECT_TRUE(o) << "no object " << path;
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Active(const std::string& path) {
        SceneObject* o = Find(path);
        EXPECT_TRUE(o) << "no object " << path;
        return o && o->ActiveInHierarchy();
    }
    // Uses the thing at `path` as the interaction ray would.
    void Use(const std::string& path) {
        auto* usable = Get<game::IInteractable>(path);
        ASSERT_TRUE(usable) << path << " is not usable";
        usable->Interact();
    }
    // Clicks an interface element through the pointer code, as the player would.
    void Click(const std::string& path) {
        std::string error;
        ASSERT_TRUE(host.Ui().ClickPath(path, &error)) << error;
    }
    int Count(const std::string& clip) const {
        return static_cast<int>(
            std::count_if(sounds.begin(), sounds.end(), [&](auto& s) { return s.clip == clip; }));
    }
    bool Logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }

    HeadlessPlatform platform;
    game::GameHost host{&platform};
    std::vector<std::string> logLines;
    std::vector<std::string> contentErrors;
    std::vector<Sound> sounds;
    int logSink = 0;
    int frame = 0;
};

}  // namespace kv::test
