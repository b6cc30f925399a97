// The atmosphere fixture (fixtures/atmosphere.json) on the game fixture's bare runtime with physics
// and audio, a fixed random seed, and the clips and materials the scene names.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/text/WorldText.h"
#include "engine/ui/Ui.h"
#include "tests/support/GameFixture.h"

#include <string>
#include <vector>

namespace kv::test {

struct Atmosphere : GameFixture {
    // `extraObjects`: more objects (JSON array items, comma-led) appended to the fixture's own.
    explicit Atmosphere(uint64_t seed = 7, const std::string& extraObjects = "") : GameFixture(Bare{}) {
        Random::Seed(seed);
        for (const char* name : {"FlickeringLight", "Scary Back 01", "Scary Back 02", "Scary Back 03", "Scary Back 04",
                                 "Scary Back 05", "Scary Back 06", "Submarine Effect"})
            catalog.Add(AudioClip::Silent(name, 3));
        for (const char* name : {"Jumpscare_10", "N Collidor", "Velvet RADIANT"})
            catalog.Add(AudioClip::Silent(name, 20));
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
        std::string scene = ReadFixture(KV_ATMOSPHERE_FIXTURES, "atmosphere.json");
        if (!extraObjects.empty()) scene.insert(scene.rfind(']'), extraObjects);
        provider.AddScene("Atmosphere", scene, "atmosphere.json");
        // The demon's falling letters; without a font a line lays out no letters, which is all the
        // demon's own timing needs.
        provider.AddPrefab("Falling Letter", R"({"name": "Falling Letter", "components": [{"type": "WorldText"}]})",
                           "Falling Letter.json");
        EXPECT_TRUE(runtime.LoadSceneNow("Atmosphere"));
        Frames(1);
    }

    double Clock() const { return Time::GameTime(); }
    // Puts the player, resting on the floor, at (x, z); trigger events follow in the next frame.
    void PutPlayerAt(float x, float z) { Teleport({x, kRest, z}); }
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
            if (s.object == object) out.push_back(s);
        return out;
    }
};

inline constexpr double kFrame = Atmosphere::kFrame;

}  // namespace kv::test
