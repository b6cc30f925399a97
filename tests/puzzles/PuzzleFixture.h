// A puzzle fixture scene (fixtures/NAME.json) started through the game fixture's host, with the
// clips, materials and sprites the fixtures name.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "game/player/IInteractable.h"
#include "game/player/PlayerControlBlocker.h"
#include "tests/support/GameFixture.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kv::test {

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

struct PuzzleWorld : GameFixture {
    // `scene` is the scene's name inside `file`.
    PuzzleWorld(const std::string& scene, const std::string& file) : GameFixture(Host{}) {
        AddPuzzleAssets();
        provider.AddPrefab("Drag Line", ReadFixture(KV_PUZZLE_FIXTURES, "Drag Line.json"), "Drag Line.json");
        provider.AddScene(scene, ReadFixture(KV_PUZZLE_FIXTURES, file), file);
        std::vector<std::string> contentErrors;
        int sink = Log::AddSink([&](LogLevel, std::string_view line) {
            if (line.find(".json:") != std::string_view::npos) contentErrors.emplace_back(line);
        });
        EXPECT_TRUE(host->StartScene(scene));
        Log::RemoveSink(sink);
        EXPECT_TRUE(contentErrors.empty()) << contentErrors.front();
    }

    // Whole frames covering `seconds` of game time at 60 frames a second (a part frame counts whole).
    void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds * 60 - 1e-9))); }

    // Missing objects fail the test here, before the caller goes on.
    template <class T>
    T* Get(const std::string& path) {
        EXPECT_TRUE(Find(path)) << "no object " << path;
        return GameFixture::Get<T>(path);
    }
    bool Active(const std::string& path) {
        EXPECT_TRUE(Find(path)) << "no object " << path;
        return GameFixture::Active(path);
    }
};

}  // namespace kv::test
