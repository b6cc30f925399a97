/*
 * Checks what the player can see and use through the crosshair: how far things can be used, which
 * prompt label shows, which presses count as a use, and what trigger zones and aiming report. A
 * test builds a Room, places or aims the player, sets input through In() and runs frames, because
 * a new position, look or key shows in the crosshair, labels and counters after a frame has run.
 * Results are read back from the scene: the crosshair's sprite and scale, the labels' active flags
 * and the probes' records.
 */
#include "tests/player/PlayerFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

// The labels are shared: Pickup A, Pickup B and the default-layer box all raise this one and the
// Keypad raises USE, so an active label does not tell whose prompt set it.
constexpr const char* kPickUp = "Canvas/Look At Text/PICK UP";
constexpr const char* kUse = "Canvas/Look At Text/USE";
constexpr const char* kCollarText = "Canvas/Look At Text/COLLAR TMP MESSAGE";
// Distances are given from this face, not from the centre at z = 0. Taken from the centre, the
// 2.59 case would leave 2.34 to the surface and no longer probe the limit.
constexpr float kNearFace = -0.25f;  // the things on the line z = 0 are 0.5 deep

struct ReachCase {
    const char* name;
    float distance;
    // Decides three expectations together: sprite, scale (2.0 or 0.8) and the PICK UP label.
    bool usable;
};

class Reach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(Reach, CrosshairAndPromptFollowTheRaysReach) {
    Room room;
    // Pins down the idle state at the starting pose, so the switch checked below must come from
    // the move.
    room.Frames(1);
    EXPECT_EQ(room.CrosshairSprite(), "default aim");
    room.StandBefore(0, kNearFace, GetParam().distance);
    room.Frames(1);
    bool usable = GetParam().usable;
    EXPECT_EQ(room.CrosshairSprite(), usable ? "interact aim" : "default aim");
    EXPECT_NEAR(room.CrosshairScale(), usable ? 2.0f : 0.8f, 1e-6f);
    EXPECT_EQ(room.ActiveSelf(kPickUp), usable);
    // Stepping back to 2.7 turns everything back.
    room.StandBefore(0, kNearFace, 2.7f);
    room.Frames(1);
    EXPECT_EQ(room.CrosshairSprite(), "default aim");
    EXPECT_NEAR(room.CrosshairScale(), 0.8f, 1e-6f);
    EXPECT_FALSE(room.ActiveSelf(kPickUp));
}

// The last two rows bracket the limit: a ray shorter than 2.59 fails the second, one that reaches
// 2.7 fails the third.
INSTANTIATE_TEST_SUITE_P(Table, Reach,
                         ::testing::Values(ReachCase{"at_2_5_usable", 2.5f, true},
                                           ReachCase{"at_2_59_usable", 2.59f, true},
                                           ReachCase{"at_2_7_not", 2.7f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InteractLayer, OnlyThingsOnTheInteractLayerAreUsable) {
    Room room;
    room.StandBefore(3, kNearFace, 1.5f);  // "Default Layer Box": components of a usable thing
    room.In().SetMouseButton(0, true);
    room.Frames(1);
    room.In().SetMouseButton(0, false);
    EXPECT_EQ(room.CrosshairSprite(), "default aim");
    EXPECT_FALSE(room.ActiveSelf(kPickUp));
    EXPECT_EQ(room.Uses("Default Layer Box"), 0);
    // The very same thing becomes usable once its layer is "Interact".
    room.Find("Default Layer Box")->SetLayer(Layers::kInteract);
    // No frame runs between the release above and this press, so both fall into the same frame;
    // the expected single use means that still counts as a new press.
    room.In().SetMouseButton(0, true);
    room.Frames(1);
    room.In().SetMouseButton(0, false);
    EXPECT_EQ(room.CrosshairSprite(), "interact aim");
    EXPECT_TRUE(room.ActiveSelf(kPickUp));
    EXPECT_EQ(room.Uses("Default Layer Box"), 1);
}

TEST(SharedPrompt, MovingFromOnePickUpThingToAnotherKeepsTheLabel) {
    Room room;
    room.StandBefore(0.75f, kNearFace, 1.5f);
    room.Aim("Pickup A");
    room.Frames(1);
    ASSERT_TRUE(room.ActiveSelf(kPickUp));
    auto* ray = room.Get<game::InteractRaycaster>("Player");
    EXPECT_EQ(ray->CurrentLookAtText(), room.Get<game::LookAtText>("Pickup A"));
    // Turning on the spot between two frames matters: no frame sees the ray on empty space, so the
    // label has no other reason to go off than the change from A to B.
    room.Aim("Pickup B");
    room.Frames(1);
    // Hide (A) then show (B) in the same frame: the shared label stays on.
    EXPECT_TRUE(room.ActiveSelf(kPickUp));
    EXPECT_EQ(ray->CurrentLookAtText(), room.Get<game::LookAtText>("Pickup B"));
}

TEST(SharedPrompt, MovingToAThingWithAnotherPromptSwapsTheLabels) {
    Room room;
    room.StandBefore(-1.5f, kNearFace, 1.5f);
    room.Aim("Pickup A");
    room.Frames(1);
    ASSERT_TRUE(room.ActiveSelf(kPickUp));
    room.Aim("Keypad");
    room.Frames(1);
    EXPECT_FALSE(room.ActiveSelf(kPickUp));
    EXPECT_TRUE(room.ActiveSelf(kUse));
    // Going back as well shows that the swap works in both directions and leaves no label behind.
    room.Aim("Pickup A");
    room.Frames(1);
    EXPECT_TRUE(room.ActiveSelf(kPickUp));
    EXPECT_FALSE(room.ActiveSelf(kUse));
}

// The prompt and the target of a use can differ: USE still stems from the Keypad while the E press
// must reach the Keypad Door, which is why both counters are checked.
TEST(SharedPrompt, APromptlessUsableThingKeepsThePreviousPrompt) {
    Room room;
    room.StandBefore(-3.75f, kNearFace, 1.5f);
    room.Aim("Keypad");
    room.Frames(1);
    ASSERT_TRUE(room.ActiveSelf(kUse));
    room.Aim("Keypad Door");
    room.Frames(1);
    EXPECT_TRUE(room.ActiveSelf(kUse));
    EXPECT_EQ(room.CrosshairSprite(), "interact aim");
    room.In().SetKey(KeyCode::E, true);
    room.Frames(1);
    room.In().SetKey(KeyCode::E, false);
    EXPECT_EQ(room.Uses("Keypad Door"), 1);
    EXPECT_EQ(room.Uses("Keypad"), 0);
    // Only leaving usable things hides it.
    room.In().AddMouseMotion({0, -1000});
    room.Frames(1);
    EXPECT_FALSE(room.ActiveSelf(kUse));
    EXPECT_EQ(room.CrosshairSprite(), "default aim");
}

TEST(Press, OnlyTheFrameOfAPressCountsAndERightButtonDiffer) {
    Room room;
    room.StandBefore(0, kNearFace, 2);
    room.In().SetMouseButton(0, true);
    // Ten frames with the button down must give one use; counting the held state would give ten.
    room.Frames(10);  // held
    room.In().SetMouseButton(0, false);
    room.Frames(1);
    EXPECT_EQ(room.Uses("Pickup A"), 1);
    room.In().SetKey(KeyCode::E, true);
    room.Frames(5);
    room.In().SetKey(KeyCode::E, false);
    room.Frames(1);
    EXPECT_EQ(room.Uses("Pickup A"), 2);
    // The right button must add nothing, so the count stays at the two uses made by the left
    // button and by E.
    room.In().SetMouseButton(1, true);
    room.Frames(1);
    room.In().SetMouseButton(1, false);
    room.Frames(1);
    EXPECT_EQ(room.Uses("Pickup A"), 2);
}

TEST(Press, WhileBlockedNothingIsUsedAndNoPromptShows) {
    Room room;
    room.StandBefore(0, kNearFace, 2);
    // The prompt has to be showing before the block starts; otherwise the check that it is hidden
    // would pass without anything having been hidden.
    room.Frames(1);
    ASSERT_TRUE(room.ActiveSelf(kPickUp));
    game::PlayerControlBlocker::IsBlocked = true;
    room.In().SetMouseButton(0, true);
    room.In().SetKey(KeyCode::E, true);
    room.Frames(1);
    EXPECT_EQ(room.Uses("Pickup A"), 0);
    EXPECT_EQ(room.CrosshairSprite(), "default aim");
    EXPECT_FALSE(room.ActiveSelf(kPickUp));
    room.Get<game::LookAtText>("Pickup A")->ShowPrompt();  // refused as well
    EXPECT_FALSE(room.ActiveSelf(kPickUp));
}

struct CollarCase {
    const char* name;
    float distance;
    bool crosshairSwitches;
};

class Collar : public ::testing::TestWithParam<CollarCase> {};

// The message and the crosshair follow separate reaches, so both rows expect the text and just the
// nearer one expects the crosshair to switch.
TEST_P(Collar, LookingShowsTheMessageBeyondTheInteractionReach) {
    Room room;
    room.Frames(1);
    EXPECT_FALSE(room.ActiveSelf(kCollarText));
    room.StandBefore(6, kNearFace, GetParam().distance);
    room.Frames(1);
    EXPECT_TRUE(room.ActiveSelf(kCollarText));
    EXPECT_EQ(room.CrosshairSprite(), GetParam().crosshairSwitches ? "interact aim" : "default aim");
    room.In().SetMouseButton(0, true);  // Interact does nothing
    room.Frames(1);
    room.In().SetMouseButton(0, false);
    EXPECT_TRUE(room.ActiveSelf(kCollarText));
    // Looking away hides it and keeps it suppressed. The collar updates before the player in scene
    // order, so it sees the new look one frame later.
    room.In().AddMouseMotion({0, -1000});
    room.Frames(2);
    EXPECT_FALSE(room.ActiveSelf(kCollarText));
    EXPECT_TRUE(room.Get<game::LookAtText>("Collar")->isDisabled);
}

INSTANTIATE_TEST_SUITE_P(Table, Collar,
                         ::testing::Values(CollarCase{"at_2_8_message_only", 2.8f, false},
                                           CollarCase{"at_2_message_and_crosshair", 2.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Trigger, WalkingThroughTheZoneReportsEnterAndExitWithTags) {
    Room room;
    room.Teleport({3, Room::kRest, 6});
    room.Frames(1);
    room.In().SetKey(KeyCode::D, true);  // towards the zone at x = 5..7
    // At 3 m/s a frame covers 0.05, so 40 frames bring the body's centre from x = 3 to 5, the
    // zone's near edge, and its leading side is already inside.
    room.Frames(40);
    EXPECT_THAT(TriggerLog(), ElementsAre("Zone enter Player/Player", "Player enter Zone/Respawn"));
    TriggerLog().clear();
    // Another 60 frames add 3 m and end at x = 8, a metre past the far edge, so the whole body has
    // left.
    room.Frames(60);
    room.In().SetKey(KeyCode::D, false);
    EXPECT_THAT(TriggerLog(), ElementsAre("Zone exit Player/Player", "Player exit Zone/Respawn"));
}

TEST(AimAt, LooksAtTheColliderCentreThroughTheClampedLook) {
    Room room;
    room.Frames(1);
    room.Teleport({1, Room::kRest, -1.5f});
    room.Aim("Pickup A");
    Vec3 eye = room.CameraTransform().Position();
    Vec3 want = Normalized(Vec3{0, 1.63f, 0} - eye);
    EXPECT_LT(Angle(room.CameraTransform().Forward(), want), 0.05f);
    room.Frames(1);
    EXPECT_EQ(room.Get<game::InteractRaycaster>("Player")->CurrentLookAtText(), room.Get<game::LookAtText>("Pickup A"));
    // Nearly straight below the camera: the pitch stops at the clamp.
    room.Teleport({-6, 1 + Room::kRest, 6.05f});
    // Aim() requires AimAt to succeed, so a look cut short by the clamp still counts as success.
    room.Aim("Ledge");
    EXPECT_NEAR(room.Controller().CameraPitch(), 80, 1e-3f);
    std::string error;
    game::PlayerControlBlocker::IsBlocked = true;
    EXPECT_FALSE(game::AimAt(*room.Find("Pickup A"), &error));
    EXPECT_EQ(error, "player control is blocked");
    // Lifted first, so that the refusal for the Canvas cannot come from the block.
    game::PlayerControlBlocker::IsBlocked = false;
    EXPECT_FALSE(game::AimAt(*room.Find("Canvas"), &error));
}

TEST(Warnings, MissingPromptListAndMissingLookAtText) {
    Room room;
    SceneObject* bare = SceneObject::Create("Bare Thing");
    bare->AddComponent<game::LookAtText>();
    SceneObject* lonely = SceneObject::Create("Lonely Collar");
    auto* activator = lonely->AddComponent<game::LookAtActivator>();
    // Cleared after the components are added, so both warnings must come from the next frame.
    // ElementsAre also fixes their number and order: the bare thing first, then the collar.
    room.logLines.clear();
    room.Frames(1);
    EXPECT_THAT(room.logLines, ElementsAre("[LookAtText] promptUI가 하나도 할당되지 않았습니다: Bare Thing",
                                           "[LookAtActivator] LookAtText가 없습니다: Lonely Collar"));
    EXPECT_FALSE(activator->Enabled());
}

}  // namespace
}  // namespace kv::test
