#include "tests/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The main scene's body: origin about a metre above the floor.
CharacterController* MakeBody(Vec3 position, float stepOffset = 0) {
    SceneObject* o = SceneObject::Create("Player");
    o->SetTag("Player");
    o->SetLayer(Layers::kPlayer);
    o->GetTransform().SetPosition(position);
    auto* cc = o->AddComponent<CharacterController>();
    cc->height = 1.8f;
    cc->radius = 0.35f;
    cc->center = {0, -0.05f, 0};
    cc->slopeLimit = 45;
    cc->stepOffset = stepOffset;
    cc->skinWidth = 0.08f;
    cc->minMoveDistance = 0.001f;
    cc->SyncTransform();
    return cc;
}

// Resting height of that body's origin above a floor: skin + half height + centre offset.
constexpr float kRest = 0.08f + 0.9f + 0.05f;

TEST(CharacterController, LandsOnFloorSlidesAlongWallAndReportsVelocity) {
    PhysicsWorldFixture w;
    w.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    w.Box("Wall", {2.5f, 1, 0}, {1, 4, 20});
    auto* cc = MakeBody({0, 1.6f, 0});
    w.Frames(1);
    cc->Move({0, -2, 0});
    Vec3 p = cc->GetTransform().Position();
    EXPECT_NEAR(p.y, kRest, 2e-3f);
    EXPECT_TRUE(cc->IsGrounded());

    cc->Move({3, 0, 3});
    p = cc->GetTransform().Position();
    EXPECT_NEAR(p.x, 2 - 0.35f - 0.08f, 2e-3f);  // stopped a skin's width off the wall
    EXPECT_NEAR(p.z, 3, 2e-3f);                  // the rest slid along it
    EXPECT_NEAR(p.y, kRest, 2e-3f);
    EXPECT_TRUE(HasFlag(cc->Flags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc->IsGrounded());

    Vec3 before = cc->GetTransform().Position();
    cc->Move({0, 0, -0.05f});
    EXPECT_NEAR(cc->Velocity().z, -0.05f * 60, 1e-2f);  // displacement over the frame time
    EXPECT_NEAR(Length(cc->GetTransform().Position() - before), 0.05f, 1e-4f);
}

TEST(CharacterController, TinyMovesAndDisabledControllersDoNotMove) {
    PhysicsWorldFixture w;
    w.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* cc = MakeBody({0, kRest, 0});
    w.Frames(1);
    cc->Move({0.1f, 0, 0});
    Vec3 before = cc->GetTransform().Position();
    cc->Move({0.0005f, 0, 0});  // below minMoveDistance
    EXPECT_EQ(cc->GetTransform().Position(), before);
    EXPECT_EQ(cc->Velocity(), Vec3(0));
    EXPECT_TRUE(cc->IsGrounded());  // the flag is refreshed even so
    cc->SetEnabled(false);
    cc->Move({1, 0, 0});
    EXPECT_EQ(cc->GetTransform().Position(), before);
    // A disabled controller is no obstacle and no ray target.
    EXPECT_FALSE(Physics::Raycast(before + Vec3(0, 0, -5), {0, 0, 1}, 10, Layers::kAll));
    cc->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(before + Vec3(0, 0, -5), {0, 0, 1}, 10, Layers::kAll));
}

struct WalkCase {
    const char* name;
    float rampDegrees;  // 0: a 0.2 high step instead of a ramp
    float stepOffset;
    bool climbs;
};

class WalkInto : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkInto, SlopeLimitAndStepOffsetDecideWhatIsClimbed) {
    const WalkCase& k = GetParam();
    PhysicsWorldFixture w;
    w.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    if (k.rampDegrees > 0) {
        auto* ramp = w.Box("Ramp", {2, 0, 0}, {6, 1, 4});  // its top meets the floor near x = 1
        ramp->Object().GetTransform().SetEulerAngles({0, 0, k.rampDegrees});
        ramp->SyncTransform();
    } else {
        w.Box("Step", {2, 0.1f, 0}, {4, 0.2f, 4});  // front face at x = 0
    }
    auto* cc = MakeBody({-1, kRest, 0}, k.stepOffset);
    w.Frames(1);
    for (int i = 0; i < 80; ++i) cc->Move({0.05f, 0, 0});
    Vec3 p = cc->GetTransform().Position();
    if (k.climbs) {
        EXPECT_GT(p.y, kRest + 0.15f) << p.x;
        EXPECT_GT(p.x, 1.5f);
    } else {
        // A steep ramp's foot is climbed no higher than a ledge would be.
        EXPECT_GT(p.y, kRest - 0.02f);
        EXPECT_LT(p.y, kRest + k.stepOffset + 0.02f);
        EXPECT_LT(p.x, 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WalkInto,
                         ::testing::Values(WalkCase{"ramp30", 30, 0, true}, WalkCase{"ramp60", 60, 0, false},
                                           WalkCase{"ramp30_with_offset", 30, 0.3f, true},
                                           WalkCase{"ramp60_with_offset", 60, 0.3f, false},
                                           WalkCase{"step_with_offset", 0, 0.3f, true},
                                           WalkCase{"step_without_offset", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, FallsSpinsAndComesToRestOnAStaticBox) {
    PhysicsWorldFixture w;
    w.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* letter = SceneObject::Create("Letter");
    letter->GetTransform().SetPosition({0, 3, 0});
    letter->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.05f};
    auto* body = letter->AddComponent<Rigidbody>();
    body->collisionDetectionMode = CollisionDetectionMode::Continuous;
    body->AddTorque({0, 0, 0.01f}, ForceMode::Impulse);
    EXPECT_GT(Length(body->angularVelocity), 0.1f);
    w.Frames(10);
    EXPECT_LT(letter->GetTransform().Position().y, 2.9f);
    EXPECT_GT(Angle(letter->GetTransform().Rotation(), kIdentity), 1.0f);
    w.Frames(240);
    // Resting on the floor: no corner below the top face, none far above it either.
    float lowest = 1e9f;
    const auto& s = letter->GetComponent<BoxCollider>()->WorldShape();
    for (int k = 0; k < 8; ++k) {
        Vec3 corner = s.center + s.axis[0] * (k & 1 ? s.half.x : -s.half.x) +
                      s.axis[1] * (k & 2 ? s.half.y : -s.half.y) + s.axis[2] * (k & 4 ? s.half.z : -s.half.z);
        lowest = std::min(lowest, corner.y);
    }
    EXPECT_NEAR(lowest, 0, 0.02f);
    EXPECT_LT(std::abs(body->velocity.y), 0.3f);
    SceneObject::Destroy(letter);
    w.Frames(1);
    EXPECT_FALSE(Physics::Raycast({0, 2, 0}, {0, -1, 0}, 1.9f, Layers::kAll));
}

}  // namespace
}  // namespace kv::test
