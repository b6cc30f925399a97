// The atmosphere fixture (fixtures/atmosphere.json) on a headless runtime with physics and audio,
// a fixed random seed, and journals of what the game wrote to the log and which clips started.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/text/WorldText.h"
#include "engine/ui/Ui.h"
#include "game/GameRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kv::test {

inline std::string ReadAtmosphereFixture(const std::string& name) {
    std::ifstream in(std::string(KV_ATMOSPHERE_FIXTURES) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Atmosphere {
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr float kRest = 1.03f;  // body origin above the floor it rests on

    struct Sound {
        std::string clip;
        std::string source;  // the object of the source that played it
        float pitch;
        double time;         // game clock when it started
    };

    // `extraObjects`: more objects (JSON array items, comma-led) appended to the fixture's own.
    explicit Atmosphere(uint64_t seed = 7, const std::string& extraObjects = "") {
        game::RegisterAllComponents();
        Random::Seed(seed);
        for (const char* name : {"FlickeringLight", "Scary Back 01", "Scary Back 02", "Scary Back 03",
                                 "Scary Back 04", "Scary Back 05", "Scary Back 06", "Submarine Effect"})
            catalog.Add(AudioClip::Silent(name, 3));
        for (const char* name : {"Jumpscare_10", "N Collidor", "Velvet RADIANT"}) catalog.Add(AudioClip::Silent(name, 20));
        catalog.Add(AudioClip::Silent("devil disappear", 1.2));
        catalog.Add(AudioClip::Silent("devil talk", 0.5));
        // The demon's materials: four standard ones (the grey one glowing faintly already) and an
        // unlit one, which has no emission colour of its own.
        for (const char* name : {"Devil Grey", "Devil Eye L", "Devil Eye R", "Devil Green"}) {
            auto m = std::make_unique<Material>();
            m->SetName(name);
            catalog.Add(std::move(m));
        }
        catalog.Find<Material>("Devil Grey")->SetColor(Material::kEmissionColor, {0.2f, 0.2f, 0.2f, 1});
        auto unlit = std::make_unique<Material>(true);
        unlit->SetName("Devil Black");
        catalog.Add(std::move(unlit));
        std::string scene = ReadAtmosphereFixture("atmosphere.json");
        if (!extraObjects.empty()) scene.insert(scene.rfind(']'), extraObjects);
        runtime.AddSystem(&physics);
        runtime.AddSystem(&audio);
        runtime.SetSceneProvider(&provider);
        provider.AddScene("Atmosphere", scene, "atmosphere.json");
        // The demon's falling letters; without a font a line lays out no letters, which is all the
        // demon's own timing needs.
        provider.AddPrefab("Falling Letter", R"({"name": "Falling Letter", "components": [{"type": "WorldText"}]})",
                           "Falling Letter.json");
        logSink = Log::AddSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
        AudioSystem::SetClipStartedListener([this](const AudioSource* source, const AudioClip& clip) {
            sounds.push_back({clip.Name(), source->Name(), source->pitch, Time::GameTime()});
        });
        EXPECT_TRUE(runtime.LoadSceneNow("Atmosphere"));
        Frames(1);
    }
    ~Atmosphere() {
        AudioSystem::SetClipStartedListener({});
        Log::RemoveSink(logSink);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(kFrame);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    double Clock() const { return Time::GameTime(); }

    SceneObject* Find(const std::string& path) const { return runtime.ActiveScene()->FindPath(path); }
    template <class T>
    T* Get(const std::string& path) const {
        SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Puts the player, resting on the floor, at (x, z); trigger events follow in the next frame.
    void PutPlayerAt(float x, float z) {
        Find("Player")->GetTransform().SetPosition({x, kRest, z});
        Physics::SyncTransforms();
    }
    void Enter(const std::string& volume) {
        Vec3 p = Find(volume)->GetTransform().Position();
        PutPlayerAt(p.x, p.z);
        Frames(1);
    }
    void Leave() {
        PutPlayerAt(0, -20);
        Frames(1);
    }
    std::vector<Sound> SoundsFrom(const std::string& object) const {
        std::vector<Sound> out;
        for (auto& s : sounds)
            if (s.source == object) out.push_back(s);
        return out;
    }

    AssetCatalog catalog;
    JsonSceneProvider provider{&catalog};
    HeadlessPlatform platform;
    Runtime runtime{&platform};
    PhysicsSystem physics;
    AudioSystem audio;
    std::vector<std::string> logLines;
    std::vector<Sound> sounds;
    int logSink = 0;
};

inline constexpr double kFrame = Atmosphere::kFrame;

}  // namespace kv::test
