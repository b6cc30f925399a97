/*
 * Plays the demon's speech, idle motion and exit inside the atmosphere scene and holds them to
 * expected times, angles and colours. Objects reach the scene as comma-led JSON given to the
 * Atmosphere constructor: kDemon is a body with only motion and exit, while Intro() adds the
 * controller and typer that speak first. Watch() steps an Intro() scene and turns what it sees
 * into a Timeline for the controller's tests to check. The other tests act on the body directly,
 * by setting its heading or calling PlayDisappear(). Times are on the game clock, so a pause must
 * not shift them.
 */
#include "tests/atmosphere/AtmosphereFixture.h"

#include "game/presentation/DemonDisappearEffect.h"
#include "game/presentation/DemonIntroController.h"
#include "game/presentation/FallingTextTyper.h"
#include "game/presentation/FloatingDemonAnimator.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <utility>

namespace kv::test {
namespace {

const char* const kMaterials[] = {"Devil Grey", "Devil Eye L", "Devil Eye R", "Devil Green", "Devil Black"};

// The demon of room 1 with the main scene's tuning, 5 units from the player's start straight
// along -z, so that the player stands straight along +z from it.
constexpr const char* kDemon = R"(,
  {"name": "Devil", "position": [0, 1.5, -25], "components": [
    {"type": "FloatingDemonAnimator", "floatSpeed": 1, "floatHeight": 0.08, "lookSpeed": 3.2, "player": "Player",
     "demonRoot": "Devil", "wings": "Devil/Wings", "head": "Devil/Head", "leftArm": "Devil/Left Arm",
     "rightArm": "Devil/Right Arm", "heldItem": "Devil/Right Arm/Bat"},
    {"type": "DemonDisappearEffect", "emissionDuration": 0.6, "shrinkDuration": 0.1,
     "targetEmissionColor": [0, 1, 0.133333, 1], "targetEmissionIntensity": 3.5,
     "targetMaterials": ["Devil Grey", "Devil Eye L", "Devil Eye R", "Devil Green", "Devil Black"],
     "particleEffectObject": "Heat Distortion", "disappearSFX": "devil disappear"}
  ], "children": [
    {"name": "Wings"}, {"name": "Head"}, {"name": "Left Arm"},
    {"name": "Right Arm", "children": [{"name": "Bat"}]}
  ]},
  {"name": "Heat Distortion", "active": false, "position": [0, 1.5, -25]})";

// The demon of room 1 as the main scene wires it: the intro controller on "Room 01/Devil", the
// body "devil" with its motion and exit, and the typer "FALLING TMP" (2 + 1 + 1 s a line).
// `bundles` and `exit` fill in the controller's speeches and exit reference.
std::string Intro(const std::string& bundles, const std::string& exit = "\"Room 01/Devil/devil\"") {
    // The text starts with a comma because the fixture inserts it before the last ']' of its own
    // scene. Both arguments are pasted in raw: `exit` has to be a quoted path or the bare word
    // null, and `bundles` a whole JSON array.
    return R"(, {"name": "Room 01", "children": [{"name": "Devil", "components": [
      {"type": "DemonIntroController", "demonObject": "Room 01/Devil/devil", "fallingTextTyper": "Room 01/Devil/FALLING TMP",
       "initialDelay": 1, "extraDelayBetweenLines": 0, "demonDisappearEffect": )" +
           exit + R"(,
       "dialogueBundles": )" +
           bundles + R"(}], "children": [
      {"name": "devil", "position": [3.8, 6.6, -12.4], "components": [
        {"type": "FloatingDemonAnimator", "floatHeight": 0.08, "lookSpeed": 3.2, "player": "Player",
         "demonRoot": "Room 01/Devil/devil"},
        {"type": "DemonDisappearEffect", "emissionDuration": 0.6, "shrinkDuration": 0.1,
         "targetEmissionColor": [0, 1, 0.133333, 1], "targetEmissionIntensity": 3.5,
         "targetMaterials": ["Devil Green"], "disappearSFX": "devil disappear"}]},
      {"name": "FALLING TMP", "active": false, "components": [
        {"type": "WorldText", "text": ""},
        {"type": "FallingTextTyper", "textMesh": "Room 01/Devil/FALLING TMP", "letterPrefab": "Falling Letter",
         "typeDuration": 2, "delayBeforeFall": 1, "destroyDelay": 1, "torqueAmount": 5, "typewriterSound": "devil talk"}]}
    ]}]})";
}

// The six speeches of the main scene.
const std::vector<std::pair<std::string, std::string>> kSpeeches = {
    {"Welcome to nowhere, once again.", "I’ll be here. Watching."},
    {"Let’s see how far you get this time.", "Same exit, same ending."},
    {"Escape? Again? Bold.", "Same exit, Same ending."},
    {"You're back. Again.", "Try not to scream this time."},
    {"You're still trapped, you know.", "Maybe next time."},
    {"Back in the dark, huh?", "Bye for now."},
};

std::string SixSpeeches() {
    std::string json = "[";
    // A size of 1 means only the opening bracket is there, so the first speech gets no comma
    // before it. The lines are not escaped; one containing a double quote or a backslash would
    // break the JSON.
    for (auto& [first, second] : kSpeeches)
        json += std::string(json.size() > 1 ? ", " : "") + R"({"lines": [")" + first + R"(", ")" + second + R"("]})";
    return json + "]";
}

// What the demon did and when (game clock, measured from the frame in which its Start ran).
struct Timeline {
    std::vector<std::pair<double, std::string>> lines;  // each line as the typer took it
    // Both times stay at -1 when the event does not happen, which is what the tests that expect no
    // exit look for.
    double exitBegan = -1;                              // "devil disappear" started
    double gone = -1;                                   // the body's object went inactive
};

// Runs the scene for `seconds` of game time and looks once after each frame. A pause of `pauseFor`
// seconds starts at the first frame at or past `pauseAt`; a negative `pauseAt` means none. Paused
// frames are extra and do not use up the loop's count.
Timeline Watch(Atmosphere& w, double seconds, double pauseAt = -1, double pauseFor = 0) {
    Timeline out;
    double start = w.Clock();  // Start ran in the fixture's first frame
    auto* typer = w.Get<game::FallingTextTyper>("Room 01/Devil/FALLING TMP");
    SceneObject* devil = w.Find("Room 01/Devil/devil");
    // Starting from the present text keeps it from being counted as a line. Only changes are
    // recorded, so two equal lines in a row would appear as one; no speech here has that.
    std::string last = typer->fullText;
    bool paused = false;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        if (pauseAt >= 0 && !paused && w.Clock() - start >= pauseAt) {
            paused = true;
            w.runtime.SetTimeScale(0);
            w.Seconds(pauseFor);
            w.runtime.SetTimeScale(1);
        }
        w.Frames(1);
        if (typer->fullText != last) out.lines.emplace_back(w.Clock() - start, last = typer->fullText);
        if (out.exitBegan < 0 && !w.SoundsFrom("devil").empty()) out.exitBegan = w.SoundsFrom("devil")[0].time - start;
        if (out.gone < 0 && !devil->ActiveSelf()) out.gone = w.Clock() - start;
    }
    return out;
}

// The controller waits 1 s and each line takes 2 + 1 + 1 = 4 s, so the lines start at 1 and 5 and
// the exit at 9; glow and shrink add 0.6 + 0.1 for 9.7. The second round pauses at 3 s, in the
// middle of the first line, and expects the same times.
TEST(DemonIntroController, SpeaksAt1And5SecondsAndIsGoneAbout9_7SecondsAfterTheStart) {
    for (double pauseAt : {-1.0, 3.0}) {
        SCOPED_TRACE(pauseAt < 0 ? "no pause" : "paused for 4 s at 3 s");
        Atmosphere w(7, Intro(SixSpeeches()));
        Timeline t = Watch(w, 11, pauseAt, 4);
        ASSERT_EQ(t.lines.size(), 2u);
        EXPECT_NEAR(t.lines[0].first, 1, kFrame / 2);
        EXPECT_NEAR(t.lines[1].first, 5, kFrame / 2);
        EXPECT_NEAR(t.exitBegan, 9, kFrame / 2);
        EXPECT_NEAR(t.gone, 9.7, 2 * kFrame);
        EXPECT_FALSE(w.Find("Room 01/Devil/FALLING TMP")->ActiveSelf());
    }
}

// Fixed seeds keep the outcome repeatable, and forty give each speech ample chances: with even
// odds, a given one is missed by all forty about 0.07 % of the time. Six seconds suffice because
// the second line starts at 5.
TEST(DemonIntroController, PicksOneOfTheSixSpeechesAtRandomAndSaysItInOrder) {
    std::set<std::string> heard;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Atmosphere w(seed, Intro(SixSpeeches()));
        Timeline t = Watch(w, 6);
        ASSERT_EQ(t.lines.size(), 2u);
        auto spoken = std::make_pair(t.lines[0].second, t.lines[1].second);
        // Comparing the pair proves that both lines come from one speech, in order. The count
        // below goes by first lines, which are all different, while two of the second lines differ
        // only in a capital.
        EXPECT_NE(std::find(kSpeeches.begin(), kSpeeches.end(), spoken), kSpeeches.end()) << spoken.first;
        heard.insert(spoken.first);
    }
    EXPECT_EQ(heard.size(), kSpeeches.size());
}

TEST(DemonIntroController, WithoutSpeechesItWarnsAndTheDemonStays) {
    Atmosphere w(7, Intro("[]"));
    Timeline t = Watch(w, 12);
    EXPECT_TRUE(t.lines.empty());
    EXPECT_LT(t.gone, 0);
    // Contains wants a log line equal to the whole text, which says in Korean that the dialogue
    // bundles are empty; rewording the warning breaks this check.
    EXPECT_THAT(w.logLines, ::testing::Contains("[DemonIntroController] 대사 묶음이 비어 있음"));
}

TEST(DemonIntroController, WithoutAnExitTheDemonVanishesAtOnceAfterItsLastLine) {
    Atmosphere w(7, Intro(R"([{"lines": ["One.", "Two."]}])", "null"));
    Timeline t = Watch(w, 10);
    // 1 s of delay and two lines of 4 s make 9, with no 0.7 s of glow and shrink after them.
    EXPECT_NEAR(t.gone, 9, kFrame / 2);
    EXPECT_LT(t.exitBegan, 0);  // no glow sound
    EXPECT_EQ(w.catalog.Find<Material>("Devil Green")->GetColor(Material::kEmissionColor), (Color{0, 0, 0, 1}));
}

float Heading(const SceneObject& o) { return o.GetTransform().EulerAngles().y; }

// The player stands along +z, so facing it squarely would be heading 0, and ten degrees short is
// 350. The starts need turns in both directions, and 349 is only one degree from the goal.
TEST(FloatingDemonAnimator, SettlesTenDegreesShortOfThePlayerWhatEverItsStartingHeading) {
    for (float start : {0.0f, 90.0f, 200.0f, 349.0f}) {
        Atmosphere w(7, kDemon);
        SceneObject& devil = *w.Find("Devil");
        devil.GetTransform().SetRotation(Euler(0, start, 0));
        w.Seconds(4);
        EXPECT_NEAR(DeltaAngle(Heading(devil), 350), 0, 0.05) << "from " << start;
        // Straight above the player: the heading is left as it is.
        w.Find("Player")->GetTransform().SetPosition({0, 5, -25});
        w.Frames(10);
        EXPECT_NEAR(DeltaAngle(Heading(devil), 350), 0, 0.05);
    }
}

// Seven seconds exceed the 6.28 s that a sine at floatSpeed 1 takes for a full cycle, so the bob
// has time to reach both 1.42 and 1.58.
TEST(FloatingDemonAnimator, BobsWingsHeadArmsAndBatMoveAndAPauseFreezesThem) {
    Atmosphere w(7, kDemon);
    SceneObject& devil = *w.Find("Devil");
    float lowest = 10, highest = -10;
    for (int i = 0; i < 60 * 7; ++i) {
        w.Frames(1);
        float y = devil.GetTransform().Position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        ASSERT_EQ(w.Find("Devil/Left Arm")->GetTransform().LocalRotation(),
                  w.Find("Devil/Right Arm")->GetTransform().LocalRotation());  // they swing together
    }
    EXPECT_NEAR(lowest, 1.5f - 0.08f, 1e-3);
    EXPECT_NEAR(highest, 1.5f + 0.08f, 1e-3);
    auto angle = [&](const char* part) { return Angle(w.Find(part)->GetTransform().LocalRotation(), kIdentity); };
    EXPECT_GT(angle("Devil/Wings"), 1);
    EXPECT_LE(angle("Devil/Wings"), 15.01f);
    EXPECT_LE(angle("Devil/Head"), 5.01f);

    // The bat turns 45 degrees a second about its own z axis, and not at all while paused.
    Quat bat = w.Find("Devil/Right Arm/Bat")->GetTransform().LocalRotation();
    w.Seconds(1);
    EXPECT_NEAR(Angle(bat, w.Find("Devil/Right Arm/Bat")->GetTransform().LocalRotation()), 45, 0.1);
    Vec3 position = devil.GetTransform().Position();
    Quat wings = w.Find("Devil/Wings")->GetTransform().LocalRotation();
    bat = w.Find("Devil/Right Arm/Bat")->GetTransform().LocalRotation();
    w.runtime.SetTimeScale(0);
    w.Seconds(1);
    EXPECT_EQ(devil.GetTransform().Position(), position);
    EXPECT_EQ(w.Find("Devil/Wings")->GetTransform().LocalRotation(), wings);
    EXPECT_EQ(w.Find("Devil/Right Arm/Bat")->GetTransform().LocalRotation(), bat);
}

TEST(DemonDisappearEffect, GlowsGreenShrinksAndLeavesEveryMaterialBlack) {
    Atmosphere w(7, kDemon);
    SceneObject& devil = *w.Find("Devil");
    // A scale other than 1 shows that the shrink starts from the body's own size.
    devil.GetTransform().SetLocalScale(Vec3{2});
    auto* exit = devil.GetComponent<game::DemonDisappearEffect>();
    auto material = [&](const char* name) { return w.catalog.Find<Material>(name); };
    const Color flare = Color{0, 1, 0.133333f, 1} * 3.5f;

    exit->PlayDisappear();
    double started = w.Clock();
    EXPECT_TRUE(w.Find("Heat Distortion")->ActiveSelf());
    auto* source = devil.GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip->Name(), "devil disappear");
    EXPECT_EQ(source->spatialBlend, 0);
    for (const char* name : {"Devil Grey", "Devil Eye L", "Devil Eye R", "Devil Green"})
        EXPECT_TRUE(material(name)->IsKeywordEnabled(Material::kEmissionKeyword)) << name;
    // The unlit material gets no keyword, yet its emission colour is still driven, as the halfway
    // check shows.
    EXPECT_FALSE(material("Devil Black")->IsKeywordEnabled(Material::kEmissionKeyword));

    // Halfway through the glow: each material halfway from where it started (the grey one from
    // its faint glow, the unlit one from black), alpha included.
    w.Frames(18);
    // 18 frames of 1/60 s are 0.3 s, so t is 0.5. The grey material's green channel is then 0.2 +
    // (3.5 - 0.2) x 0.5 = 1.85, and the black one's 1.75.
    float t = static_cast<float>(18 * kFrame / 0.6);  // the call frame counted its own time
    Color grey = material("Devil Grey")->GetColor(Material::kEmissionColor);
    Color expectGrey = Color{0.2f, 0.2f, 0.2f, 1} + (flare - Color{0.2f, 0.2f, 0.2f, 1}) * t;
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(grey[c], expectGrey[c], 1e-4);
    Color black = material("Devil Black")->GetColor(Material::kEmissionColor);
    Color expectBlack = Color{0, 0, 0, 1} + (flare - Color{0, 0, 0, 1}) * t;
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(black[c], expectBlack[c], 1e-4);
    EXPECT_EQ(devil.GetTransform().LocalScale(), Vec3{2});

    // The shrink follows the glow; the body is gone about 0.7 s after the start.
    while (devil.ActiveSelf()) {
        w.Frames(1);
        // The extra frame allows for the glow ending between two frames. Once it has passed, a
        // body still active must already be smaller than 2.
        if (w.Clock() - started > 0.6 + kFrame && devil.ActiveSelf()) {
            EXPECT_LT(devil.GetTransform().LocalScale().x, 2);
        }
        ASSERT_LT(w.Clock() - started, 1);
    }
    EXPECT_NEAR(w.Clock() - started, 0.7, 2 * kFrame);
    EXPECT_EQ(devil.GetTransform().LocalScale(), Vec3{0});
    for (const char* name : kMaterials)
        EXPECT_EQ(material(name)->GetColor(Material::kEmissionColor), (Color{0, 0, 0, 1})) << name;
    EXPECT_FALSE(w.Find("Heat Distortion")->ActiveSelf());
}

}  // namespace
}  // namespace kv::test
