/*
 * Watches the lights and swaying props of the atmosphere scene frame by frame and checks their
 * ranges, their rhythm and how they behave under a pause. The usual pattern is to step one frame,
 * read a value and keep the lowest and highest for a check at the end. For the maze light the
 * frames are recorded instead, and Bursts() groups them into flickers to set beside the recorded
 * sounds. Random parts are held to ranges, with a frame or two of slack where a time is measured.
 * Some tests add objects of their own as extra JSON.
 */
#include "tests/atmosphere/AtmosphereFixture.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace kv::test {
namespace {

// One frame of the maze light, as the test sees it after the frame.
struct LightFrame {
    double time;
    bool on;
    float intensity;
};

// A burst: a run of frames in which the light is not at its normal state, grouped with the sound
// that opened it. Off steps are counted as runs of frames with the light off.
struct Burst {
    // Clock readings of the first and last frame off normal. A burst one frame long has both
    // equal, so its length is end - start plus a frame.
    double start = 0, end = 0;
    int offSteps = 0;
};

// Groups consecutive frames that are off or not exactly at `normal`. With normal 1.5, the frames
// 1.5, off, 0.1, off, 1.5 give one burst with two off steps: the dim frame keeps the burst open
// but ends the first off step. A burst still running at the end is returned as it stands.
std::vector<Burst> Bursts(const std::vector<LightFrame>& frames, float normal) {
    std::vector<Burst> out;
    bool inBurst = false, wasOff = false;
    for (const LightFrame& f : frames) {
        bool abnormal = !f.on || f.intensity != normal;
        if (abnormal && !inBurst) out.push_back({f.time, f.time, 0});
        if (abnormal) out.back().end = f.time;
        if (!f.on && !wasOff) ++out.back().offSteps;
        inBurst = abnormal;
        wasOff = !f.on;
    }
    return out;
}

// Enter() runs one frame and the loop 113, so 114 / 60 = 1.9 s pass inside, short of the 2 s
// minimum. The 6 s after leaving outlast the longest wait of 5 s, so a burst still pending would
// show.
TEST(FlickeringLightTrigger, WalkingThroughInUnderTheShortestIntervalShowsNoBurst) {
    Atmosphere w;
    Light* light = w.Get<Light>("Maze Light");
    w.Enter("Maze Light");
    for (int i = 0; i < 113; ++i) {  // 1.9 s inside
        w.Frames(1);
        ASSERT_TRUE(light->Enabled());
        ASSERT_FLOAT_EQ(light->intensity, 1.5f);
    }
    w.Leave();
    w.Seconds(6);
    EXPECT_TRUE(light->Enabled());
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);
    EXPECT_TRUE(w.SoundsFrom("Maze Light").empty());
}

// One wait and its burst take at most about 5 + 0.6 s, so 40 s hold about seven; six are required.
// The light may show three states: on at 1.5, on at 0.1, and off with intensity 0.
TEST(FlickeringLightTrigger, StayingInsideGivesBurstsOfThreeToSixCyclesTwoToFiveSecondsApart) {
    Atmosphere w;
    Light* light = w.Get<Light>("Maze Light");
    w.Enter("Maze Light");
    double entered = w.Clock();
    std::vector<LightFrame> frames;
    for (int i = 0; i < 60 * 40; ++i) {
        w.Frames(1);
        frames.push_back({w.Clock(), light->Enabled(), light->intensity});
        if (!light->Enabled()) {
            ASSERT_EQ(light->intensity, 0);
        } else if (light->intensity != 1.5f) {
            ASSERT_FLOAT_EQ(light->intensity, 0.1f);
        }
    }
    std::vector<Burst> bursts = Bursts(frames, 1.5f);
    std::vector<Atmosphere::Sound> sounds = w.SoundsFrom("Maze Light");
    ASSERT_GE(bursts.size(), 6u);
    ASSERT_GE(sounds.size(), bursts.size() - 1);  // the last burst may still be running

    // The fixture's catalogue also holds Scary Back 05 and Submarine Effect; hearing one of those
    // from this light is a failure.
    const std::set<std::string> kSounds{"FlickeringLight", "Scary Back 01", "Scary Back 02",
                                        "Scary Back 03",   "Scary Back 04", "Scary Back 06"};
    double previousEnd = entered;
    for (size_t i = 0; i + 1 < bursts.size(); ++i) {
        const Burst& b = bursts[i];
        SCOPED_TRACE("burst " + std::to_string(i));
        // The sound opens the burst, in the frame in which the light first goes off.
        EXPECT_NEAR(sounds[i].time, b.start, 1e-6);
        EXPECT_TRUE(kSounds.count(sounds[i].clip)) << sounds[i].clip;
        EXPECT_GE(sounds[i].pitch, 0.95f);
        EXPECT_LE(sounds[i].pitch, 1.05f);
        EXPECT_GE(b.offSteps, 3);
        EXPECT_LE(b.offSteps, 6);
        // Step lengths quantise to frames: a burst lasts 0.12 to 0.6 s within a frame either way.
        double length = b.end - b.start + kFrame;
        EXPECT_GE(length, 0.12 - kFrame);
        EXPECT_LE(length, 0.6 + kFrame);
        // b.end is the last abnormal frame, whose own duration still belongs to the burst, so one
        // frame comes off. The first gap runs from the entry, where there is nothing to take off.
        double gap = b.start - previousEnd - (i == 0 ? 0 : kFrame);
        EXPECT_GE(gap, 2 - kFrame);
        EXPECT_LE(gap, 5 + 2 * kFrame);
        previousEnd = b.end;
    }
}

TEST(FlickeringLightTrigger, LeavingMidBurstLeavesTheLightOnAtItsNormalIntensity) {
    Atmosphere w;
    Light* light = w.Get<Light>("Maze Light");
    w.Enter("Maze Light");
    // Waits for the first off step; 6 s are enough, as a burst should come within 5.
    for (int i = 0; i < 60 * 6 && light->Enabled(); ++i) w.Frames(1);
    ASSERT_FALSE(light->Enabled()) << "no burst within 6 s";
    w.Leave();  // the exit is reported in this frame
    EXPECT_TRUE(light->Enabled());
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);
    size_t soundsSoFar = w.sounds.size();
    w.Seconds(8);
    EXPECT_TRUE(light->Enabled());
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);
    EXPECT_EQ(w.sounds.size(), soundsSoFar);
}

// A step is counted whenever the intensity differs from the frame before, so the total
// approximates the flicker's own steps. A blackout counts once the bulb is lit again; one still
// running at the end is ignored.
TEST(HorrorElectricFlicker, StaysUnderItsMaximumWithOccasionalBlackouts) {
    Atmosphere w;
    Light* bulb = w.Get<Light>("Lamp/Bulb");
    int blackouts = 0, steps = 0;
    float highest = 0, lastIntensity = -1;
    double offSince = -1;
    for (int i = 0; i < 60 * 60; ++i) {
        w.Frames(1);
        highest = std::max(highest, bulb->intensity);
        if (bulb->intensity != lastIntensity) ++steps;
        lastIntensity = bulb->intensity;
        if (!bulb->Enabled() && offSince < 0) offSince = w.Clock();
        if (bulb->Enabled() && offSince >= 0) {
            double length = w.Clock() - offSince;
            EXPECT_GE(length, 0.2 - kFrame);
            EXPECT_LE(length, 0.6 + kFrame);
            ++blackouts;
            offSince = -1;
        }
    }
    EXPECT_LE(highest, 6);
    EXPECT_GT(highest, 5);
    // About one step in twenty opens with a blackout.
    ASSERT_GT(steps, 300);
    // One in twenty, with a factor of two either way: 400 steps would have to give 11 to 39
    // blackouts.
    EXPECT_GT(blackouts, steps / 40);
    EXPECT_LT(blackouts, steps / 10);
}

TEST(PendulumRotation, ALampStartingAt350DegreesSwingsBetweenMinus40And20) {
    Atmosphere w;
    Transform& lamp = w.Find("Lamp")->GetTransform();
    float lowest = 1000, highest = -1000;
    for (int i = 0; i < 60 * 6; ++i) {
        w.Frames(1);
        Vec3 e = lamp.LocalEulerAngles();
        // Angles above 180 are made negative, so the starting 350 becomes -10, and a swing of 30
        // either side reads as -40 to 20 without a break at zero.
        float x = e.x > 180 ? e.x - 360 : e.x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        ASSERT_NEAR(e.y, 0, 1e-3);
        // Moves the wrap away from zero: 359.9995 becomes -0.0005 and not a large error.
        ASSERT_NEAR(Repeat360(e.z + 180) - 180, 0, 1e-3);
    }
    EXPECT_NEAR(lowest, -40, 0.1);
    EXPECT_NEAR(highest, 20, 0.1);
}

// Everything driven by the game clock stands still while paused and goes on without a jump.
struct Frozen {
    const char* name;
    std::function<float(Atmosphere&)> read;
    float largestStep;  // the most it may change in one frame
};

class PauseFreezes : public ::testing::TestWithParam<Frozen> {};

TEST_P(PauseFreezes, NothingMovesWhilePausedAndResumesWhereTheClockStopped) {
    Atmosphere w;
    // Gets the motions under way, so that a value falling back to its start would differ from the
    // frozen one.
    w.Seconds(1.3);
    float before = GetParam().read(w);
    w.runtime.SetTimeScale(0);
    w.Seconds(2);
    EXPECT_EQ(GetParam().read(w), before);
    w.runtime.SetTimeScale(1);
    w.Frames(1);
    EXPECT_LE(std::abs(GetParam().read(w) - before), GetParam().largestStep);
}

// For the swinging entries the limit is amplitude x speed x frame, the fastest a sine can move: 30
// x 2.5 / 60 = 1.25 degrees for the lamp. The bulb's limit is its maximum intensity, since a new
// random step may fall in that very frame.
INSTANTIATE_TEST_SUITE_P(
    Table, PauseFreezes,
    ::testing::Values(
        Frozen{"lamp", [](Atmosphere& w) { return w.Find("Lamp")->GetTransform().LocalEulerAngles().x; },
               30 * 2.5f * kFrame},
        Frozen{"bulb", [](Atmosphere& w) { return w.Get<Light>("Lamp/Bulb")->intensity; }, 6},
        Frozen{"collar_light", [](Atmosphere& w) { return w.Get<Light>("Collar Light")->intensity; }, 0.2f},
        Frozen{"picture", [](Atmosphere& w) { return w.Find("Demon Picture")->GetTransform().LocalPosition().y; },
               5 * 1.8f * kFrame},
        Frozen{"wing", [](Atmosphere& w) { return w.Find("Demon Picture/Wing")->GetTransform().LocalEulerAngles().z; },
               3 * 1.6f * kFrame + 1e-3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LightFlicker, StaysInItsRangeAndLightsWithTheSameSettingsDoNotFlickerInStep) {
    Atmosphere w(7, R"(, {"name": "Twin Light", "position": [5, 1, 20], "components": [
        {"type": "Light"}, {"type": "LightFlicker", "minIntensity": 0.3, "maxIntensity": 0.7, "flickerSpeed": 8}]})");
    Light* a = w.Get<Light>("Collar Light");
    Light* b = w.Get<Light>("Twin Light");
    int apart = 0;
    float lowest = 1, highest = 0;
    for (int i = 0; i < 120; ++i) {
        w.Frames(1);
        lowest = std::min(lowest, a->intensity);
        highest = std::max(highest, a->intensity);
        if (std::abs(a->intensity - b->intensity) > 0.01f) ++apart;
    }
    EXPECT_GE(lowest, 0.3f);
    EXPECT_LE(highest, 0.7f);
    EXPECT_GT(highest - lowest, 0.1f);  // it does flicker
    EXPECT_GT(apart, 60);
}

// Camera and light share y 1 and z -40, at x 0 and x 2, so the point 10 units ahead of the camera
// lies at (-2, 0, 10) from the light.
TEST(MouseFollowLight, PointsAtTheWorldPointUnderTheMouseTenUnitsInFrontOfTheMainCamera) {
    Atmosphere w(7, R"(, {"name": "Menu Camera", "position": [0, 1, -40], "components": [{"type": "Camera"}]},
      {"name": "Spot", "position": [2, 1, -40], "components": [{"type": "Light", "lightType": 0},
        {"type": "MouseFollowLight"}]})");
    Transform& spot = w.Find("Spot")->GetTransform();
    w.runtime.GetInput().SetMousePosition({960, 540});  // the middle of the 1920 x 1080 screen
    w.Frames(1);
    EXPECT_LT(Angle(spot.Forward(), Normalized(Vec3{-2, 0, 10})), 0.01f);
    // Top right corner: right and up of the camera's view, still 10 units ahead of the camera.
    w.runtime.GetInput().SetMousePosition({1920, 0});
    w.Frames(1);
    // The mouse position counts y down from the top, while this call counts it up from the bottom,
    // so mouse y 0 becomes 1080.
    Vec3 corner = w.Get<Camera>("Menu Camera")->ScreenToWorldPoint({1920, 1080, 10});
    EXPECT_GT(corner.x, 5);
    EXPECT_GT(corner.y, 3);
    EXPECT_LT(Angle(spot.Forward(), Normalized(corner - spot.Position())), 0.01f);
}

// The anchored y is -120 with an amplitude of 5, hence -125 and -115. Four seconds cover a full
// sine cycle at speed 1.8, about 3.5 s.
TEST(FloatMotion, AnInterfacePictureBobsByItsAnchoredPosition) {
    Atmosphere w(7, R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Demon Image", "components": [{"type": "RectTransform", "anchoredPosition": [300, -120]},
          {"type": "FloatMotion", "floatSpeed": 1.8, "floatAmplitude": 5}]}]})");
    auto* rect = w.Get<RectTransform>("Canvas/Demon Image");
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 60 * 4; ++i) {
        w.Frames(1);
        ASSERT_EQ(rect->anchoredPosition.x, 300);
        lowest = std::min(lowest, rect->anchoredPosition.y);
        highest = std::max(highest, rect->anchoredPosition.y);
    }
    EXPECT_NEAR(lowest, -125, 0.01);
    EXPECT_NEAR(highest, -115, 0.01);
}

TEST(SmoothRandomRotation, WobblesOnlyTheChosenAxesWithinTheirRanges) {
    Atmosphere w(7, R"(, {"name": "Sign", "position": [0, 1, 50], "rotation": [5, 30, 0], "components": [
        {"type": "SmoothRandomRotation", "useX": true, "useY": false, "useZ": false, "rangeX": 10}]})");
    Transform& sign = w.Find("Sign")->GetTransform();
    float lowest = 100, highest = -100;
    for (int i = 0; i < 60 * 20; ++i) {
        w.Frames(1);
        Vec3 e = sign.LocalEulerAngles();
        float x = e.x > 180 ? e.x - 360 : e.x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        ASSERT_NEAR(e.y, 30, 1e-3);
        ASSERT_NEAR(Repeat360(e.z + 180) - 180, 0, 1e-3);
    }
    // A start of 5 degrees and a range of 10 allow -5 to 15; the small extra is for rounding.
    EXPECT_GE(lowest, 5 - 10 - 1e-3);
    EXPECT_LE(highest, 5 + 10 + 1e-3);
    EXPECT_GT(highest - lowest, 3);  // it does wobble
}

}  // namespace
}  // namespace kv::test
