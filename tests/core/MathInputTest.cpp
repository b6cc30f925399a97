#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/math/Noise.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kv {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerFollowsTheWorldConventions) {
    // Heading 90 faces +x; pitch 90 looks down (left-handed, x right); roll turns up towards -x.
    ExpectNear(Euler(0, 90, 0) * kForward, {1, 0, 0});
    ExpectNear(Euler(90, 0, 0) * kForward, {0, -1, 0});
    ExpectNear(Euler(0, 0, 90) * kUp, {-1, 0, 0});
    // z first, then x, then y.
    Quat composed = AngleAxis(30, kUp) * AngleAxis(20, kRight) * AngleAxis(10, kForward);
    // In the product the rightmost factor acts first: roll 10, then pitch 20, then heading 30.
    EXPECT_LT(Angle(Euler(20, 30, 10), composed), 1e-3f);
}

TEST(Math, EulerRoundTripsIncludingNegativeAndLargeAngles) {
    const Vec3 cases[] = {{10, 20, 30}, {-30, 200, 0}, {80, -45, 170}, {0, 359, 1}, {-89, 0, -10}};
    for (const Vec3& e : cases) {
        Quat q = Euler(e);
        // The angles need not come back as given: -30 must return as some value in [0, 360), so
        // the test compares the rotations and checks only the range of the angles.
        EXPECT_LT(Angle(Euler(ToEuler(q)), q), 1e-2f) << e.x << " " << e.y << " " << e.z;
        Vec3 back = ToEuler(q);
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(Math, LookRotationKeepsWorldUpAndHandlesStraightUp) {
    Quat q = LookRotation({1, 1, 0});
    ExpectNear(q * kForward, glm::normalize(Vec3{1, 1, 0}));
    EXPECT_NEAR((q * kRight).y, 0.0f, 1e-5);  // no roll
    // Looking along world up leaves no unique sideways direction, so only the forward axis is
    // checked.
    Quat up = LookRotation({0, 1, 0});
    ExpectNear(up * kForward, {0, 1, 0});
}

TEST(Math, AnglesAndInterpolation) {
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
    // Halfway along the short arc of 20 degrees: 350 + 10. The result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Lerp(0, 10, 2.0f), 10);
    EXPECT_FLOAT_EQ(MoveTowards(0, 1, 0.25f), 0.25f);
    EXPECT_LT(Angle(Slerp(Euler(0, 0, 0), Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)), 1e-3f);
}

TEST(Transform, WorldAndLocalPosesUnderRotatedScaledParent) {
    Runtime rt;
    SceneObject* parent = SceneObject::Create("P");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale(Vec3{2});
    SceneObject* child = SceneObject::Create("C", parent);
    child->GetTransform().SetLocalPosition({0, 0, 1});
    // Local z of 1 is doubled by the parent's scale and turned onto +x by its heading: 10 + 2 =
    // 12.
    ExpectNear(child->GetTransform().Position(), {12, 0, 0});
    child->GetTransform().SetPosition({10, 4, 0});
    // The offset (0, 4, 0) lies along the parent's turning axis, so only the scale acts on it: 4 /
    // 2 = 2.
    ExpectNear(child->GetTransform().LocalPosition(), {0, 2, 0});
    // Reparenting keeps the world pose.
    child->SetParent(nullptr);
    ExpectNear(child->GetTransform().Position(), {10, 4, 0});
    ExpectNear(child->GetTransform().LossyScale(), Vec3{2});
    child->GetTransform().LookAt({10, 4, 5});
    ExpectNear(child->GetTransform().Forward(), {0, 0, 1});
    child->GetTransform().Rotate(kUp, 90);
    ExpectNear(child->GetTransform().Forward(), {1, 0, 0});
}

TEST(Random, SeedRepeatsAndRangesHoldTheirEnds) {
    Random::Seed(42);
    float a = Random::Range(0.0f, 1.0f);
    Random::Seed(42);
    EXPECT_EQ(a, Random::Range(0.0f, 1.0f));
    for (int i = 0; i < 10000; ++i) {
        float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        int n = Random::Range(0, 7);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 7);
    }
    // The whole-number overload excludes its upper end, yet an empty range gives back the lower
    // one.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Noise, StaysInUnitRangeAndIsSmooth) {
    float previous = PerlinNoise(0.0f, 0.3f);
    for (int i = 1; i < 2000; ++i) {
        float v = PerlinNoise(i * 0.01f, 0.3f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // A step of 0.01 must change the value by less than 0.05, so a jump between neighbouring
        // samples fails.
        ASSERT_LT(std::fabs(v - previous), 0.05f);
        previous = v;
    }
}

TEST(Input, AxesDownUpAndTapsWithinOneFrame) {
    InputState in;
    in.SetKey(KeyCode::W, true);
    in.SetKey(KeyCode::A, true);
    in.AddMouseMotion({10, -20});
    in.AddWheel(2);
    in.BeginFrame();
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 1);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1);
    // Raw motion and wheel steps are scaled by 0.1: 10 gives 1, -20 gives 2 with the sign flipped,
    // and a wheel of 2 gives 0.2.
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Mouse Y"), 2.0f);  // moving up the screen is positive
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Mouse ScrollWheel"), 0.2f);
    EXPECT_TRUE(in.GetKeyDown(KeyCode::W));
    EXPECT_TRUE(in.AnyKeyDown());
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(KeyCode::W));
    EXPECT_TRUE(in.GetKey(KeyCode::W));
    EXPECT_EQ(in.GetAxisRaw("Mouse X"), 0);
    // Opposite keys cancel; a tap between frames is down and held for one frame.
    in.SetKey(KeyCode::S, true);
    in.SetMouseButton(0, true);
    in.SetMouseButton(0, false);
    in.BeginFrame();
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 0);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    in.BeginFrame();
    EXPECT_FALSE(in.GetMouseButton(0));
}

// A broken device or script cannot hand the game a NaN or an endless turn: non-finite values are
// dropped where they come in, and a frame's motion and wheel are clamped.
TEST(Input, NonFiniteValuesAreDroppedAndAFramesMotionIsClamped) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float limit = InputState::kMaxMouseMotion;
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        Vec2 expected;  // the frame's motion in pixels
    };
    const Case cases[] = {
        {"ordinary motion passes as it is", {{10, -20}, {5, 5}}, {15, -15}},
        {"an infinite move is dropped, the rest kept", {{10, 0}, {inf, inf}, {0, 3}}, {10, 3}},
        {"NaN in one axis drops the move", {{nan, 4}, {2, 2}}, {2, 2}},
        {"a huge finite move is clamped", {{1e30f, -1e30f}}, {limit, -limit}},
        {"many large moves add up to the clamp", {{8000, 0}, {8000, 0}, {8000, 0}}, {limit, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputState in;
        for (Vec2 move : c.moves) in.AddMouseMotion(move);
        in.BeginFrame();
        EXPECT_EQ(in.MouseDelta(), c.expected);
        EXPECT_TRUE(std::isfinite(in.GetAxisRaw("Mouse X")) && std::isfinite(in.GetAxisRaw("Mouse Y")));
    }
    InputState in;
    in.AddWheel(nan);
    in.AddWheel(1e30f);
    in.SetStick({nan, 0.5f});
    in.SetMousePosition({inf, 3});
    in.BeginFrame();
    EXPECT_FLOAT_EQ(in.Wheel(), InputState::kMaxWheel);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0);
    EXPECT_TRUE(std::isfinite(in.MousePosition().x));
    in.SetStick({5, -inf});
    in.BeginFrame();
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0) << "a stick with an infinite axis reads as centred";
    in.SetStick({5, 0});
    in.BeginFrame();
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 1);
}

TEST(Input, GamepadStickDeadZoneAndInvertedSecondAxis) {
    struct Case {
        Vec2 stick;
        float horizontal, vertical;
    };
    const Case cases[] = {{{0.18f, -0.18f}, 0, 0}, {{0.5f, -0.5f}, 0.5f, 0.5f}, {{-1, 1}, -1, -1}};
    for (const Case& c : cases) {
        InputState in;
        in.SetStick(c.stick);
        in.SetRightStick(c.stick);  // the look axes read the right stick the same way
        in.BeginFrame();
        EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical"), c.vertical);
        EXPECT_FLOAT_EQ(in.GetAxisRaw("Look X"), c.horizontal);
        EXPECT_FLOAT_EQ(in.GetAxisRaw("Look Y"), c.vertical);
    }
    EXPECT_EQ(KeyFromName("Space"), KeyCode::Space);
    EXPECT_EQ(KeyFromName("tab"), KeyCode::Tab);
    EXPECT_FALSE(KeyFromName("hyperspace").has_value());
}

// Pad A is the left mouse button; its other buttons have their own edges, like keys.
TEST(Input, GamepadButtonsAndAIsTheLeftClick) {
    InputState in;
    in.SetPadButton(PadButton::A, true);
    in.SetPadButton(PadButton::Start, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetPadButtonDown(PadButton::Start));
    EXPECT_FALSE(in.GetPadButton(PadButton::B));
    in.SetPadButton(PadButton::A, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetPadButtonDown(PadButton::Start));
    EXPECT_TRUE(in.GetPadButton(PadButton::Start));
    // A pad reported as it stands every frame leaves the real mouse's held button alone.
    in.SetMouseButton(0, true);
    in.SetPadButton(PadButton::A, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(PadButtonFromName("RB"), PadButton::RightBumper);
    EXPECT_EQ(PadButtonFromName("home"), PadButton::Home);
    EXPECT_FALSE(PadButtonFromName("z").has_value());
}

// The left stick and the D-pad move the pointer while the cursor is free (never while it is
// locked), within the screen; the real mouse moving takes the pointer back.
TEST(Input, PadPointerMovesOnlyWhileTheCursorIsFree) {
    InputState in;
    in.SetScreenSize({1000, 500});
    in.SetMousePosition({500, 250});
    in.SetPadButton(PadButton::DpadRight, true);
    in.StepPadPointer(0.1f, false);
    in.BeginFrame();
    EXPECT_EQ(in.MousePosition(), (Vec2{500, 250}));
    EXPECT_FALSE(in.PadPointerShown());
    in.StepPadPointer(0.1f, true);
    in.BeginFrame();
    EXPECT_NEAR(in.MousePosition().x, 500 + InputState::kPadPointerSpeed * 500 * 0.1f, 1e-3);
    EXPECT_TRUE(in.PadPointerShown());
    in.SetPadButton(PadButton::DpadRight, false);
    in.SetStick({-1, -1});  // full tilt up and left, for far longer than the screen needs
    in.StepPadPointer(10, true);
    in.BeginFrame();
    EXPECT_EQ(in.MousePosition(), (Vec2{0, 500}));  // the top-left corner (y from the bottom)
    in.SetStick({0, 0});
    in.AddMouseMotion({3, 0});
    in.BeginFrame();
    EXPECT_FALSE(in.PadPointerShown());
    // A cursor freed after a lock starts at the centre, where the locked pointer was.
    in.StepPadPointer(0.1f, false);
    in.StepPadPointer(0.1f, true);
    in.BeginFrame();
    EXPECT_EQ(in.MousePosition(), (Vec2{500, 250}));
}

// A window that loses the focus gets no key-up: the loss lets go of everything held, and holds
// for the one frame after it.
TEST(Input, FocusLossLetsGoOfEverythingHeld) {
    InputState in;
    in.SetKey(KeyCode::W, true);
    in.SetPadButton(PadButton::A, true);
    in.SetStick({0, -1});
    in.BeginFrame();
    in.SetFocused(false);
    in.BeginFrame();
    EXPECT_TRUE(in.FocusLost());
    EXPECT_FALSE(in.HasFocus());
    EXPECT_FALSE(in.GetKey(KeyCode::W));
    EXPECT_TRUE(in.GetKeyUp(KeyCode::W));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 0);
    in.SetFocused(true);
    in.BeginFrame();
    EXPECT_FALSE(in.FocusLost());
    EXPECT_TRUE(in.HasFocus());
}

}  // namespace
}  // namespace kv
