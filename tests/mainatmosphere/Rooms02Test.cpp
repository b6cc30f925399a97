// Room 02, its twin and the building's lamps as shipped in "03 Main Scene": the scare sounds over
// Room 02 while the player is inside, the twin room's popup and walkie-talkie on the first walk in,
// and the swinging, stuttering and wavering lamps across the areas. The twin room is reached by
// input (the keypad's code, then walking through the door; scripts/room02_*.kvplay).
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "game/presentation/HorrorElectricFlicker.h"
#include "game/presentation/LightFlicker.h"
#include "game/presentation/PendulumRotation.h"
#include "tests/mainatmosphere/MainAtmosphere.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace kv::test {
namespace {

const char* kArea = "Room 02/02 Sound Area";
const char* kPopup = "Canvas/Trigger Popup/Room Popup";

int SoundsFrom(const SceneGame& game, const std::string& source) {
    int n = 0;
    for (const auto& s : game.sounds) n += s.path == source;
    return n;
}

// Plays until `source` starts a sound, at most `seconds`; the game time that took, or -1.
double UntilNextFrom(SceneGame& game, const std::string& source, double seconds) {
    int seen = SoundsFrom(game, source);
    const double step = 0.05;
    for (double t = step; t <= seconds + 1e-9; t += step) {
        game.Play(step);
        if (SoundsFrom(game, source) > seen) return t;
    }
    return -1;
}

// Plays for `seconds`, returning the game times (from the call) at which `source` started a sound.
std::vector<double> StartsFrom(SceneGame& game, const std::string& source, double seconds) {
    std::vector<double> at;
    int seen = SoundsFrom(game, source);
    const double step = 0.05;
    for (double t = step; t <= seconds + 1e-9; t += step) {
        game.Play(step);
        for (int now = SoundsFrom(game, source); seen < now; ++seen) at.push_back(t);
    }
    return at;
}

// ------------------------------------------------------------------------------ Room 02 scares

// Outside Room 02 nothing plays; inside, one of the six scare clips every 8 to 12 s, the first a
// whole gap after entering; leaving cuts the sound off and ends the scares; coming back starts a
// fresh gap.
TEST(MainRoom02DressingSoundArea, ScaresOnlyWhileInsideEightToTwelveSecondsApart) {
    SceneGame game(kMain);
    EXPECT_TRUE(StartsFrom(game, kArea, 10).empty());  // the start, in Room 01

    game.PutPlayer(-6, -11, 0);
    std::vector<double> at = StartsFrom(game, kArea, 36.2);  // a gap is 12 s at most
    ASSERT_GE(at.size(), 3u);
    ASSERT_LE(at.size(), 4u);
    EXPECT_GE(at[0], 8 - 0.1);
    EXPECT_LE(at[0], 12 + 0.1);
    for (size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], 8 - 0.1) << i;
        EXPECT_LE(at[i] - at[i - 1], 12 + 0.1) << i;
    }
    for (const auto& s : game.sounds)
        if (s.path == kArea) {
            EXPECT_TRUE(s.clip.rfind("Scary Back 0", 0) == 0) << s.clip;
        }

    // Out through the key door the moment a scare has started: it stops at once.
    double next = UntilNextFrom(game, kArea, 12.2);
    ASSERT_GT(next, 0);
    auto* source = game.Find(kArea)->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    game.PutPlayer(6, -8, 90);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(StartsFrom(game, kArea, 15).empty());

    game.PutPlayer(-4, -15, 0);
    next = UntilNextFrom(game, kArea, 12.2);
    EXPECT_GE(next, 8 - 0.1);
}

// ------------------------------------------------------------------------------ the twin's entrance

// Walking into the twin room shows its popup and plays the walkie-talkie; the popup hides itself
// 4 s later; walking out and in again shows and plays nothing more.
TEST(MainRoom02DressingTwinEntrance, PopupAndWalkieTalkieOnTheFirstWalkInOnly) {
    SceneGame game(kMain);
    game.PutPlayer(-4.75f, -20.8f, 180);
    ASSERT_TRUE(game.Run(Script("room02_keypad_door")));
    EXPECT_FALSE(game.Active(kPopup));
    EXPECT_EQ(game.Count("Walkie Talkie"), 0);

    ASSERT_TRUE(game.Run(Script("room02_twin_in")));
    EXPECT_TRUE(game.Active(kPopup));
    EXPECT_EQ(SoundsFrom(game, "Room 02 / Twin/Trigger Sound 02"), 1);
    EXPECT_EQ(game.Count("Walkie Talkie"), 1);

    game.Play(3.5);
    EXPECT_TRUE(game.Active(kPopup));
    game.Play(1.5);
    EXPECT_FALSE(game.Active(kPopup));

    ASSERT_TRUE(game.Run(Script("room02_twin_out")));
    ASSERT_TRUE(game.Run(Script("room02_twin_in")));
    game.Play(0.5);
    EXPECT_FALSE(game.Active(kPopup));
    EXPECT_EQ(game.Count("Walkie Talkie"), 1);
}

// The walkie-talkie plays at full volume until 8 s, fades over the last 5 s and is stopped at 13 s.
TEST(MainRoom02DressingTwinEntrance, WalkieTalkieFadesOutOverItsLastFiveSeconds) {
    SceneGame game(kMain);
    game.PutPlayer(-6, -23.2f, 180);  // set down inside the volume
    game.Play(0.1);
    ASSERT_EQ(game.Count("Walkie Talkie"), 1);
    auto* source = game.Find("Room 02 / Twin/Trigger Sound 02")->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume, 1);
    game.Play(7.6);  // about 7.7 s in
    EXPECT_FLOAT_EQ(source->volume, 1);
    game.Play(2.6);  // about 10.3 s in: half faded
    EXPECT_NEAR(source->volume, 0.54f, 0.06f);
    game.Play(3);
    EXPECT_FALSE(source->IsPlaying());
}

// ------------------------------------------------------------------------------ lamps

bool UnderSwingingLamp(SceneObject* o) {
    for (; o; o = o->Parent())
        if (o->GetComponent<game::PendulumRotation>()) return true;
    return false;
}

// The whole scene's count of each kind of lamp and its tuning: thirteen swinging lamps (six in the
// door room, seven in the maze), each carrying a stuttering bulb (up to 6 and 4); nine wavering
// lights (four lamps over Room 02, three maze area lights, two faint lights by collars). The maze's
// burst lights are another component and do not count here.
TEST(MainRoom02DressingLamps, ThirteenSwingingThirteenStutteringNineWaveringWithTheirTuning) {
    SceneGame game(kMain);
    int swinging = 0;
    game.EachInScene<game::PendulumRotation>([&](game::PendulumRotation& p, const std::string& path) {
        ++swinging;
        EXPECT_FLOAT_EQ(p.maxAngle, 30) << path;
        EXPECT_FLOAT_EQ(p.speed, 2.5f) << path;
        EXPECT_TRUE(p.localRotation) << path;
    });
    EXPECT_EQ(swinging, 13);

    std::map<float, int> stutterByMax;
    game.EachInScene<game::HorrorElectricFlicker>([&](game::HorrorElectricFlicker& h, const std::string& path) {
        ++stutterByMax[h.maxIntensity];
        EXPECT_FLOAT_EQ(h.minIntensity, 0) << path;
        EXPECT_TRUE(h.targetLight.Get() || h.Object().GetComponent<Light>()) << path << " has no light";
        EXPECT_TRUE(UnderSwingingLamp(&h.Object())) << path << " does not hang from a swinging lamp";
    });
    EXPECT_EQ(stutterByMax, (std::map<float, int>{{4.0f, 7}, {6.0f, 6}}));

    std::map<std::tuple<float, float, float>, int> wavering;
    game.EachInScene<game::LightFlicker>([&](game::LightFlicker& f, const std::string& path) {
        ++wavering[{f.minIntensity, f.maxIntensity, f.flickerSpeed}];
        EXPECT_NE(f.Object().GetComponent<Light>(), nullptr) << path;
    });
    EXPECT_EQ(wavering, (std::map<std::tuple<float, float, float>, int>{
                            {{0.3f, 0.7f, 8.0f}, 4}, {{0.5f, 1.0f, 2.0f}, 3}, {{0.001f, 0.002f, 5.0f}, 2}}));
}

// A swinging lamp carries its light with it, and the stutter stays within its bulb's range.
TEST(MainRoom02DressingLamps, SwingingLampsMoveTheirLightAndStutterWithinTheirBulbsLimit) {
    SceneGame game(kMain);
    struct Sample {
        Light* light;
        float limit;
        Vec3 start;
        float travelled = 0;
        float brightest = 0;
    };
    std::vector<Sample> lamps;
    game.EachInScene<game::HorrorElectricFlicker>([&](game::HorrorElectricFlicker& h, const std::string&) {
        Light* light = h.targetLight.Get() ? h.targetLight.Get() : h.Object().GetComponent<Light>();
        if (light) lamps.push_back({light, h.maxIntensity, light->GetTransform().Position()});
    });
    ASSERT_EQ(lamps.size(), 13u);
    for (int i = 0; i < 60; ++i) {
        game.Play(0.05);
        for (Sample& s : lamps) {
            s.travelled = std::max(s.travelled, glm::length(s.light->GetTransform().Position() - s.start));
            s.brightest = std::max(s.brightest, s.light->intensity);
        }
    }
    for (const Sample& s : lamps) {
        SCOPED_TRACE(s.light->Object().Path());
        EXPECT_GT(s.travelled, 0.2f);  // a metre of cord at up to 30 degrees
        EXPECT_LE(s.brightest, s.limit);
        EXPECT_GT(s.brightest, 0);
        EXPECT_LE(s.light->range, 8);  // short reach: a stuttering bulb lights its own corner
    }
}

}  // namespace
}  // namespace kv::test
