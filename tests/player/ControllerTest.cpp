#include "tests/player/PlayerFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

float Flat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

struct WalkCase {
    const char* name;
    std::vector<KeyCode> keys;
    float expectedDistance;  // after 30 frames at moveSpeed 3
};

class Walking : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walking, AnyInputWalksAtMoveSpeedDiagonalsIncluded) {
    Room room;
    Vec3 start = room.BodyPosition();
    for (KeyCode k : GetParam().keys) room.In().SetKey(k, true);
    room.Frames(30);
    Vec3 moved = room.BodyPosition() - start;
    EXPECT_NEAR(Flat(moved), GetParam().expectedDistance, 1e-3f);
    EXPECT_NEAR(moved.y, 0, 1e-4f);  // no vertical part, no gravity
}

INSTANTIATE_TEST_SUITE_P(Table, Walking,
                         ::testing::Values(WalkCase{"W", {KeyCode::W}, 1.5f},
                                           WalkCase{"W_and_D", {KeyCode::W, KeyCode::D}, 1.5f},
                                           WalkCase{"arrows_back_left", {KeyCode::DownArrow, KeyCode::LeftArrow}, 1.5f},
                                           WalkCase{"W_and_S_cancel", {KeyCode::W, KeyCode::S}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LookCase {
    const char* name;
    Vec2 pixels;    // mouse motion in one frame (screen y grows downwards)
    float pitch;    // expected camera pitch, positive looks down
    float heading;  // expected body heading in [0, 360)
};

class Looking : public ::testing::TestWithParam<LookCase> {};

TEST_P(Looking, PitchIsClampedAndYawIsNot) {
    Room room;
    room.Frames(1);
    room.In().AddMouseMotion(GetParam().pixels);
    room.Frames(1);
    EXPECT_NEAR(room.Controller().CameraPitch(), GetParam().pitch, 1e-3f);
    Vec3 camForward = room.CameraTransform().Forward();
    EXPECT_NEAR(camForward.y, -std::sin(GetParam().pitch * kDeg2Rad), 1e-4f);
    EXPECT_NEAR(DeltaAngle(room.Player().GetTransform().EulerAngles().y, GetParam().heading), 0, 1e-2f);
    EXPECT_NEAR(room.Player().GetTransform().EulerAngles().x, 0, 1e-3f);  // the body never tilts
}

// Sensitivity 0.5 and the mouse axes at 0.1 per pixel: 20 pixels make one degree.
INSTANTIATE_TEST_SUITE_P(Table, Looking,
                         ::testing::Values(LookCase{"small_up", {0, -100}, -5, 0},
                                           LookCase{"far_up_stops_at_80", {0, -100000}, -80, 0},
                                           LookCase{"far_down_stops_at_80", {0, 100000}, 80, 0},
                                           LookCase{"yaw_right_45", {900, 0}, 0, 45},
                                           LookCase{"yaw_past_a_full_turn", {7400, 0}, 0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PauseCase {
    const char* name;
    bool blocked;             // PlayerControlBlocker::IsBlocked
    bool controllerDisabled;  // a puzzle close-up
};

class Paused : public ::testing::TestWithParam<PauseCase> {};

TEST_P(Paused, NothingHappensAndTimersStandStill) {
    Room room;
    room.In().SetKey(KeyCode::W, true);
    room.Frames(20);  // walking: steps have sounded, timers run
    room.In().SetKey(KeyCode::W, false);
    room.Frames(1);
    auto& c = room.Controller();
    Vec3 position = room.BodyPosition();
    float pitch = c.CameraPitch(), correction = c.CorrectionTimer(), footstep = c.FootstepTimer();
    int index = c.FootstepIndex();
    size_t stepsSoFar = room.sounds.size();

    game::PlayerControlBlocker::IsBlocked = GetParam().blocked;
    room.Body().SetEnabled(!GetParam().controllerDisabled);
    room.In().SetKey(KeyCode::W, true);
    for (int i = 0; i < 120; ++i) {
        room.In().AddMouseMotion({50, 50});
        room.Frames(1);
    }
    EXPECT_EQ(room.BodyPosition(), position);
    EXPECT_EQ(c.CameraPitch(), pitch);
    EXPECT_NEAR(room.Player().GetTransform().EulerAngles().y, 0, 1e-4f);
    EXPECT_EQ(c.CorrectionTimer(), correction);
    EXPECT_EQ(c.FootstepTimer(), footstep);
    EXPECT_EQ(c.FootstepIndex(), index);
    EXPECT_EQ(room.sounds.size(), stepsSoFar);

    // Lifting the pause resumes where everything stood.
    game::PlayerControlBlocker::IsBlocked = false;
    room.Body().SetEnabled(true);
    room.Frames(1);
    EXPECT_GT(room.BodyPosition().z, position.z);
    EXPECT_NEAR(c.CorrectionTimer(), correction + 1.0f / 60, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, Paused,
                         ::testing::Values(PauseCase{"blocked", true, false},
                                           PauseCase{"controller_disabled", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Footsteps, PlayInListOrderAndNeverCutAClip) {
    Room room;
    room.In().SetKey(KeyCode::W, true);
    room.Frames(100);
    ASSERT_GE(room.sounds.size(), 4u);
    std::vector<std::string> clips;
    std::vector<int> frames;
    for (size_t i = 0; i < 4; ++i) {
        clips.push_back(room.sounds[i].clip);
        frames.push_back(room.sounds[i].frame);
    }
    EXPECT_THAT(clips, ElementsAre("Step A", "Step B", "Step C", "Step A"));
    // The first step sounds at once (the timer starts at 0), the next 0.4 s (24 frames) later;
    // "Step B" lasts 0.7 s (42 frames), so "Step C" waits for it to end instead of coming at 49.
    EXPECT_THAT(frames, ElementsAre(1, 25, 67, 91));
}

TEST(Footsteps, WalkingOffAgainSoundsAStepWithinATenthOfASecond) {
    Room room;
    room.In().SetKey(KeyCode::W, true);
    room.Frames(2);  // "Step A" sounded in frame 1; the next would come 0.4 s later
    room.In().SetKey(KeyCode::W, false);
    room.Frames(10);  // standing: the timer drops to 0.1
    size_t before = room.sounds.size();
    int walkFrom = room.frame;
    room.In().SetKey(KeyCode::W, true);
    room.Frames(12);
    ASSERT_EQ(room.sounds.size(), before + 1);
    // 0.1 s is six frames; the sum of six frame times may land a hair above it, hence seven.
    // Not sooner: standing only shortens the wait to 0.1 s, it does not end it.
    EXPECT_GE(room.sounds.back().frame - walkFrom, 6);
    EXPECT_LE(room.sounds.back().frame - walkFrom, 7);
    EXPECT_EQ(room.sounds.back().clip, "Step B");
}

struct LedgeCase {
    const char* name;
    float ledgeTop;  // height of the ledge's top above the floor
    bool drops;
};

class Ledge : public ::testing::TestWithParam<LedgeCase> {};

TEST_P(Ledge, WalkingOffFloatsUntilTheNextCorrection) {
    Room room;
    float top = GetParam().ledgeTop;
    room.Find("Ledge")->GetTransform().SetPosition({-6, top - 0.5f, 6});
    room.Teleport({-6, top + Room::kRest, 6});
    room.In().SetKey(KeyCode::D, true);  // facing +z: right is +x, off the ledge's edge at x = -4
    room.Frames(56);
    room.In().SetKey(KeyCode::D, false);
    EXPECT_GT(room.BodyPosition().x, -4 + 0.45f);
    room.Frames(590 - room.frame);
    EXPECT_NEAR(room.BodyPosition().y, top + Room::kRest, 1e-3f);  // floating
    room.Frames(610 - room.frame);                                 // the correction at 10 s
    EXPECT_NEAR(room.BodyPosition().y, GetParam().drops ? Room::kRest : top + Room::kRest, 2e-3f);
}

// The correction ray reaches 2.4 below the body's origin.
INSTANTIATE_TEST_SUITE_P(Table, Ledge,
                         ::testing::Values(LedgeCase{"one_metre_drops", 1.0f, true},
                                           LedgeCase{"deeper_than_the_ray_stays", 1.45f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NudgeCase {
    const char* name;
    float x;          // body position across the floor
    bool splitFloor;  // the floor made of two overlapping boxes, the western one ending at x = 0
};

class Nudge : public ::testing::TestWithParam<NudgeCase> {};

TEST_P(Nudge, ASunkBodyRisesTwoCentimetresAtATimeWithASecondsRest) {
    Room room;
    if (GetParam().splitFloor) {
        auto* east = room.Get<BoxCollider>("Floor");
        east->Object().GetTransform().SetPosition({4.5f, -0.5f, 0});
        east->size = {11, 1, 20};
        east->SyncTransform();
        SceneObject* west = SceneObject::Create("Floor West");
        west->GetTransform().SetPosition({-5, -0.5f, 0});
        west->AddComponent<BoxCollider>()->size = {10, 1, 20};
    }
    room.Teleport({GetParam().x, -0.08f, -6});  // the floor's surface 0.08 above the origin
    std::vector<std::pair<int, float>> rises;
    float last = room.BodyPosition().y;
    for (int i = 0; i < 240; ++i) {
        room.Frames(1);
        float y = room.BodyPosition().y;
        if (y != last) rises.push_back({room.frame, y});
        last = y;
    }
    ASSERT_EQ(rises.size(), 2u);
    EXPECT_EQ(rises[0].first, 1);
    EXPECT_NEAR(rises[0].second, -0.06f, 1e-5f);
    EXPECT_NEAR(rises[1].first, 61, 1);           // one second of frame times later
    EXPECT_NEAR(rises[1].second, -0.04f, 1e-5f);  // the floor is now below the stuck ray's reach
}

INSTANTIATE_TEST_SUITE_P(Table, Nudge,
                         ::testing::Values(NudgeCase{"one_box", 0, false}, NudgeCase{"beside_a_seam", 0.1f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NudgeBlocked, NotWhenSomethingElseWouldBeInTheWay) {
    Room room;
    room.Teleport({0, -0.08f, -6});
    // Something low over the body's head, inside the safety capsule.
    SceneObject* beam = SceneObject::Create("Beam");
    beam->GetTransform().SetPosition({0, 1.5f, -6});
    beam->AddComponent<BoxCollider>()->size = {1, 0.1f, 1};
    room.Frames(120);
    EXPECT_NEAR(room.BodyPosition().y, -0.08f, 1e-6f);
}

TEST(InputBlockerByObject, LogsInputWhileItsObjectIsActiveWithoutConsumingIt) {
    Room room;
    SceneObject* o = SceneObject::Create("Blocker");
    auto* blocker = o->AddComponent<game::InputBlockerByObject>();
    blocker->blockerObject = o;
    auto press = [&](auto set) {
        room.logLines.clear();
        set(true);
        room.Frames(1);
        set(false);
        room.Frames(1);
        return room.logLines;
    };
    auto click = [&](bool down) { room.In().SetMouseButton(1, down); };
    auto key = [&](bool down) { room.In().SetKey(KeyCode::Q, down); };
    auto space = [&](bool down) { room.In().SetKey(KeyCode::Space, down); };
    EXPECT_THAT(press(click), ElementsAre("마우스 클릭 차단됨"));
    EXPECT_THAT(press(key), ElementsAre("키 입력 차단됨"));
    EXPECT_THAT(press(space), ElementsAre("키 입력 차단됨"));
    blocker->blockMouseClick = false;
    EXPECT_THAT(press(click), ElementsAre("키 입력 차단됨"));  // a button is "any key" too
    o->SetActive(false);
    SceneObject* other = SceneObject::Create("Other");
    other->AddComponent<game::InputBlockerByObject>()->blockerObject = o;
    EXPECT_THAT(press(space), ElementsAre("스페이스 입력됨 (차단되지 않음)"));
}

}  // namespace
}  // namespace kv::test
