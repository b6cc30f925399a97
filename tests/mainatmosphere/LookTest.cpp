// The main scene's look that game logic drives: lamp bulbs that go dark with their lights (a maze
// lamp's bursts and a swinging lamp's stutter and blackouts), and the demon's shared materials,
// which its exit turns black, as authored again on the next load of the scene.
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/BulbGlow.h"
#include "game/presentation/DemonDisappearEffect.h"
#include "tests/mainatmosphere/MainAtmosphere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kv::test {
namespace {

constexpr double kLookFrame = tools::ScriptRunner::kFrameSeconds;

// What a bulb adds to the picture: its emission, or its colour when unlit.
float SurfaceGlow(Material& m) {
    Color c = m.unlit ? m.color : m.Emission();
    return std::max({c.r, c.g, c.b});
}

TEST(MainLookBulbs, EachBulbGoesDarkInTheFrameItsLightDoesAndComesBackWithIt) {
    struct Case {
        const char* bulb;
        Vec3 standAt;  // where the player stands to set the lamp going (inside its trigger, if any)
    };
    const Case cases[] = {
        {"Room 05 / MAZE/LIGHT/Point Light/Lamp/Bulb", {64, 0, -27}},       // bursts while the player is under it
        {"Environment/Lights/Room 04 Swing Lamp 1/Bulb", {15.5f, 0, -24}},  // stutter with blackouts
    };
    SceneGame game(kMain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bulb);
        SceneObject* bulb = game.Find(c.bulb);
        ASSERT_NE(bulb, nullptr);
        auto* glow = bulb->GetComponent<game::BulbGlow>();
        auto* renderer = bulb->GetComponent<MeshRenderer>();
        ASSERT_NE(glow, nullptr);
        ASSERT_NE(renderer, nullptr);
        game.PutPlayer(c.standAt.x, c.standAt.z, 0);
        game.Play(kLookFrame);
        ASSERT_TRUE(renderer->HasOwnMaterial());  // the other bulbs of its material keep theirs
        Material* own = renderer->GetMaterial();
        Light* light = glow->targetLight.Get();
        ASSERT_NE(light, nullptr);
        std::string authored = own->Name().substr(0, own->Name().find(" (Instance)"));
        Material* shared = game.host->Catalog().Find<Material>(authored);
        ASSERT_NE(shared, nullptr) << authored;
        ASSERT_GT(SurfaceGlow(*shared), 0.5f);

        int darkFrames = 0, litAfterDark = 0, mismatches = 0;
        for (double t = 0; t < 12; t += kLookFrame) {
            game.Play(kLookFrame);
            bool dark = !light->IsActiveAndEnabled() || light->intensity <= 0;
            float g = SurfaceGlow(*own);
            if (dark) {
                ++darkFrames;
                mismatches += g > 0.01f;
            } else {
                litAfterDark += darkFrames > 0 && g > 0.01f;
                mismatches += g < 0.01f && light->intensity > 0.5f;
            }
        }
        EXPECT_GT(darkFrames, 0);
        EXPECT_GT(litAfterDark, 0);
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(MainLookDemon, ItsMaterialsAreAsAuthoredWhenTheSceneIsLoadedAgainAfterItsExit) {
    SceneGame game(kMain);
    auto* effect = game.Find("Room 01/Devil/devil")->GetComponent<game::DemonDisappearEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->targetMaterials.size(), 5u);
    std::vector<Color> authored;
    for (Material* m : effect->targetMaterials) {
        ASSERT_NE(m, nullptr);
        authored.push_back(m->Emission());
    }
    ASSERT_GT(authored[1].g, 1);  // the eyes glow

    game.Play(11);  // the opening to its end: flare, then black
    ASSERT_FALSE(game.Find("Room 01/Devil/devil")->ActiveSelf());
    EXPECT_EQ(effect->targetMaterials[1]->Emission(), (Color{0, 0, 0, 1}));

    ASSERT_TRUE(game.host->StartScene(kMain));
    game.Play(kLookFrame);
    SceneObject* devil = game.Find("Room 01/Devil/devil");
    ASSERT_NE(devil, nullptr);
    ASSERT_TRUE(devil->ActiveInHierarchy());
    auto* again = devil->GetComponent<game::DemonDisappearEffect>();
    for (size_t i = 0; i < authored.size(); ++i) {
        SCOPED_TRACE(again->targetMaterials[i]->Name());
        EXPECT_EQ(again->targetMaterials[i]->Emission(), authored[i]);
    }
    // And the second exit flares and ends as the first did.
    game.Play(11);
    EXPECT_FALSE(devil->ActiveSelf());
    EXPECT_EQ(again->targetMaterials[1]->Emission(), (Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace kv::test
