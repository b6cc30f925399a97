/*
 * Checks how doors, drawers, a glass case and a card respond to use: how far they turn or slide,
 * which clips they start, what they log and which UI objects they show or hide. Each test builds
 * its own World and runs one frame first, then acts and counts frames, 60 to a second, up to the
 * moment it wants to look at. Angles are measured against a rotation saved before the use, or
 * against identity. Started clips pile up over a whole test, so a sound check lists everything
 * that object has played so far.
 */
#include "tests/world/WorldFixture.h"

#include "engine/physics/Rigidbody.h"
#include "game/player/LookAtText.h"
#include "game/world/AutoOpenDoubleDoor.h"
#include "game/world/CDCollectorManager.h"
#include "game/world/DeactivateOnButton.h"
#include "game/world/DrawerNeedDriver.h"
#include "game/world/DriverUsableRotator.h"
#include "game/world/InteractableDoor.h"
#include "game/world/InteractableDrawer.h"
#include "game/world/LockedDoorDummy.h"
#include "game/world/AutoDoorByKeypad.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

using game::ItemType;

// Inactive in the room as loaded, so a test that wants to see it hidden has to show it first.
constexpr const char* kCounter = "Canvas/CD total UI";

// Degrees the object has turned about world Y since `from` (signed).
float TurnedY(const World& w, const std::string& path, const Quat& from) {
    Vec3 f = from * kForward;
    Vec3 t = w.Rotation(path) * kForward;
    // The first argument is the Y part of the cross product, the second the dot product in the XZ
    // plane. With f = (0, 0, 1) and t = (1, 0, 0) this is atan2(1, 0) = 90. Results stay within
    // -180 to 180, so a turn of 190 would read as -170.
    return glm::degrees(std::atan2(f.z * t.x - f.x * t.z, f.x * t.x + f.z * t.z));
}

// `name` becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores; `door` is the scene path.
struct RattleCase {
    const char* name;
    const char* door;
};

class Rattle : public ::testing::TestWithParam<RattleCase> {};

TEST_P(Rattle, ALockedTryWigglesHalfASecondIgnoringClicksAndEndsWhereItBegan) {
    World w;
    w.Frames(1);
    const std::string door = GetParam().door;
    Quat r0 = w.Rotation(door);
    w.Use(door);
    w.Frames(2);
    // sin(elapsed × 50) × 0.5 degrees, with 2/60 s elapsed at this frame's step.
    EXPECT_NEAR(Angle(w.Rotation(door), r0), 0.5f * std::abs(std::sin(100.0f / 60)), 0.01f);
    w.Use(door);  // ignored while it wiggles
    // Sounds are recorded under the object's own name, not its path, hence the lookup; it matters
    // for the wardrobe, whose path has two parts.
    EXPECT_THAT(w.Sounds(w.Find(door)->Name()), ElementsAre("DoorTry"));
    w.Frames(28);  // 0.5 s after the click
    // Exact equality on purpose: a leftover of the last wiggle, however small, would add up over
    // repeated tries.
    EXPECT_EQ(w.Rotation(door), r0);
    w.Use(door);  // a new try afterwards
    EXPECT_THAT(w.Sounds(w.Find(door)->Name()), ElementsAre("DoorTry", "DoorTry"));
}

INSTANTIATE_TEST_SUITE_P(Table, Rattle,
                         ::testing::Values(RattleCase{"key_door_without_key", "Key Door"},
                                           RattleCase{"keypad_door", "Keypad Door"},
                                           RattleCase{"screwed_wardrobe", "Wardrobe_02/Wardrobe_02_Door_LOD0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDoor, TheKeyOpensItNinetyDegreesInHalfASecondAndShowsTheCdCounter) {
    World w;
    w.Frames(1);
    EXPECT_FALSE(w.ActiveSelf(kCounter));
    // Picking the key up in the room also shows its slot, so the slot's hiding at the door can be
    // checked.
    w.Use("Key");
    w.Frames(1);
    ASSERT_TRUE(w.ActiveSelf("Canvas/Inventory/item key"));
    Quat r0 = w.Rotation("Key Door");
    w.Use("Key Door");
    // Everything up to the look text happens within the use itself, before another frame runs.
    EXPECT_FALSE(w.Inventory().HasItem(ItemType::Key));
    EXPECT_FALSE(w.ActiveSelf("Canvas/Inventory/item key"));
    EXPECT_TRUE(w.Logged("아이템 제거: Key"));
    EXPECT_THAT(w.Sounds("Key Door"), ElementsAre("DoorOpen"));
    EXPECT_TRUE(w.ActiveSelf(kCounter));
    EXPECT_EQ(w.Text("Canvas/CD total UI/Text (TMP)"), "0/4");  // the placed text
    EXPECT_TRUE(w.Get<game::LookAtText>("Key Door")->isDisabled);
    // 90 degrees in 30 frames is 3 a frame on average, so the tolerance of 2 is less than one
    // frame's turn.
    w.Frames(14);
    EXPECT_NEAR(TurnedY(w, "Key Door", r0), 45, 2);
    w.Frames(16);  // 0.5 s
    EXPECT_NEAR(TurnedY(w, "Key Door", r0), 90, 0.01f);
    Quat open = w.Rotation("Key Door");
    // An open door ignores further uses: it neither moves nor sounds, and the key is no longer
    // needed to show that.
    w.Use("Key Door");
    w.Frames(30);
    EXPECT_EQ(w.Rotation("Key Door"), open);
    EXPECT_THAT(w.Sounds("Key Door"), ElementsAre("DoorOpen"));
}

TEST(KeypadDoor, OnlyTheKeypadOpensItMinusNinetyOverASecondAndAQuarterHidingTheCounter) {
    World w;
    w.Frames(1);
    // Shown by hand, or the later check that opening hides the counter would pass without the door
    // doing anything.
    w.Get<game::CDCollectorManager>("Scripts/CDCollectorManager")->ShowCDUI(true);
    Quat r0 = w.Rotation("Keypad Door");
    auto* door = w.Get<game::AutoDoorByKeypad>("Keypad Door");
    w.Use("Keypad Door");
    w.Frames(10);  // mid-rattle: the code opens it all the same
    door->OpenByKeypad();
    EXPECT_FALSE(w.ActiveSelf(kCounter));
    EXPECT_THAT(w.Sounds("Keypad Door"), ElementsAre("DoorTry", "DoorOpen"));
    // 1.25 s is 75 frames; this stops one short of it, and the two frames below go one past.
    w.Frames(74);
    EXPECT_LT(TurnedY(w, "Keypad Door", r0), -80);
    w.Frames(2);  // 1.25 s and a frame
    // The swing starts from wherever the running rattle had the door: within half a degree.
    EXPECT_NEAR(TurnedY(w, "Keypad Door", r0), -90, 0.5f);
    Quat open = w.Rotation("Keypad Door");
    // Both ways in are tried on the open door, the keypad's call and a plain use; neither may turn
    // it or add a clip.
    door->OpenByKeypad();
    w.Use("Keypad Door");
    w.Frames(2);
    EXPECT_EQ(w.Rotation("Keypad Door"), open);
    EXPECT_THAT(w.Sounds("Keypad Door"), ElementsAre("DoorTry", "DoorOpen"));
}

TEST(Drawer, EveryClickTogglesEvenMidSwingWithTheSoundOfTheStateBefore) {
    World w;
    w.Frames(1);
    const std::string door = "Wardrobe Door";
    Quat closed = w.Rotation(door);
    w.Use(door);
    EXPECT_TRUE(w.Logged("서랍이 열렸습니다"));
    w.Frames(10);
    float partway = TurnedY(w, door, closed);
    // The bounds only make sure that the next use lands in mid-swing, clear of both the closed
    // pose and the full 158 degrees.
    EXPECT_GT(partway, 40);
    EXPECT_LT(partway, 158);
    w.Use(door);  // reverses from where it is
    EXPECT_TRUE(w.Logged("서랍이 닫혔습니다"));
    w.Frames(1);
    // One frame is enough to tell a reversal from a swing that first runs to its end.
    EXPECT_LT(TurnedY(w, door, closed), partway);
    // Five seconds, ample for the swing to settle; the comparison still allows 0.01 degrees rather
    // than asking for the exact pose.
    w.Frames(300);
    EXPECT_LT(Angle(w.Rotation(door), closed), 0.01f);
    w.Use(door);
    w.Frames(300);
    EXPECT_NEAR(TurnedY(w, door, closed), 158, 0.01f);
    EXPECT_THAT(w.Sounds(door), ElementsAre("DoorOpen", "DoorClose", "DoorOpen"));
    auto* source = w.Get<AudioSource>(door);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_EQ(source->spatialBlend, 1);
}

TEST(ScrewedWardrobe, TheNoticeFollowsTheLookWithoutAScrewdriver) {
    World w;
    const std::string notice = "Canvas/Look At Text/driver TMP";
    const std::string door = "Wardrobe_02/Wardrobe_02_Door_LOD0";
    w.Frames(1);
    EXPECT_FALSE(w.ActiveSelf(notice));
    // 2.8 from the handle's face: beyond the ray's 2.6, within the notice's 3.
    w.StandBefore(-10.3f, 0.35f, 2.8f);
    std::string error;
    // ASSERT because the checks below mean nothing unless the look really rests on the handle.
    ASSERT_TRUE(game::AimAt(*w.Find(door + "/Handle"), &error)) << error;
    w.Frames(2);
    EXPECT_TRUE(w.ActiveSelf(notice));
    // A large vertical mouse motion takes the look off the handle, which must hide the notice
    // again.
    w.In().AddMouseMotion({0, -1000});
    w.Frames(2);
    EXPECT_FALSE(w.ActiveSelf(notice));
    w.Inventory().AddItem(ItemType::Driver);
    // Aimed anew, since the mouse motion moved the look away; now only the held screwdriver can be
    // what keeps the notice hidden.
    ASSERT_TRUE(game::AimAt(*w.Find(door + "/Handle"), &error)) << error;
    w.Frames(2);
    EXPECT_FALSE(w.ActiveSelf(notice));
}

TEST(ScrewedWardrobe, TheScrewdriverOpensItAndClicksAreIgnoredForASecond) {
    World w;
    const std::string door = "Wardrobe_02/Wardrobe_02_Door_LOD0";
    w.Frames(1);
    Quat closed = w.Rotation(door);
    w.Inventory().AddItem(ItemType::Driver);
    w.Use(door);
    EXPECT_THAT(w.Sounds("Wardrobe_02_Door_LOD0"), ElementsAre("Locker_Open_Close"));
    w.Frames(30);
    w.Use(door);  // ignored: still opening
    // 30 + 29 = 59 frames, one short of the second; the two frames further down make 61, so the
    // flag has to flip right around frame 60.
    w.Frames(29);
    auto* drawer = w.Get<game::DrawerNeedDriver>(door);
    EXPECT_FALSE(drawer->IsOpened());
    w.Frames(2);
    EXPECT_TRUE(drawer->IsOpened());
    EXPECT_TRUE(w.Get<game::LookAtText>(door)->isDisabled);
    // The flag follows the one second, so the final angle is read well after it, 301 frames from
    // the first use.
    w.Frames(240);
    EXPECT_NEAR(TurnedY(w, door, closed), -90, 0.01f);
    w.Use(door);
    EXPECT_THAT(w.Sounds("Wardrobe_02_Door_LOD0"), ElementsAre("Locker_Open_Close"));
    // Unlike the key at its door, the screwdriver is not used up.
    EXPECT_TRUE(w.Inventory().HasItem(ItemType::Driver));
}

TEST(DoubleDoor, OnlyThePlayerTagOpensBothDoorsOutwardOverFiveSecondsOnce) {
    World w;
    w.Frames(1);
    // Put in their closed rotations at start, whatever the scene placed.
    EXPECT_LT(Angle(w.Rotation("Auto Door A"), kIdentity), 0.01f);
    // The crate sits at the same x and z the player is sent to below, so the doors stay shut
    // because of what entered, not where.
    SceneObject* crate = SceneObject::Create("Crate");
    crate->GetTransform().SetPosition({0, 1, 12});
    crate->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    crate->AddComponent<Rigidbody>()->isKinematic = true;
    w.Frames(5);
    EXPECT_FALSE(w.Get<game::AutoOpenDoubleDoor>("Door Trigger")->HasOpened());
    w.Teleport({0, World::kRest, 12});
    w.Frames(1);
    EXPECT_TRUE(w.Logged("양쪽 문 열림: Player"));
    EXPECT_THAT(w.Sounds("Door Trigger"), ElementsAre("Door Trigger"));
    w.Frames(150);  // 2.5 s: half way
    // Half of 120 degrees at half of the five seconds; the two doors turn in opposite directions.
    EXPECT_NEAR(TurnedY(w, "Auto Door A", kIdentity), -60, 1);
    EXPECT_NEAR(TurnedY(w, "Auto Door B", kIdentity), 60, 1);
    // The player has to leave the trigger so that the return further down counts as a new entry.
    w.Teleport({0, World::kRest, 8});
    w.Frames(150);
    w.Teleport({0, World::kRest, 12});  // back in: nothing more
    w.Frames(2);
    EXPECT_NEAR(TurnedY(w, "Auto Door A", kIdentity), -120, 0.01f);
    EXPECT_NEAR(TurnedY(w, "Auto Door B", kIdentity), 120, 0.01f);
    EXPECT_THAT(w.Sounds("Door Trigger"), ElementsAre("Door Trigger"));
}

TEST(ElectricBox, SlidesTheDoorOnceAfterWhichTheDoorIsSilent) {
    World w;
    w.Frames(1);
    w.Use("Sliding Door");
    w.Frames(5);
    // Five frames are about 0.08 s into a clip of 0.4 s (24 frames), so this use starts nothing;
    // 30 frames later the clip is over and a use sounds again.
    w.Use("Sliding Door");  // the first still sounds: not over itself
    EXPECT_THAT(w.Sounds("Sliding Door"), ElementsAre("DoorTry"));
    w.Frames(30);
    w.Use("Sliding Door");
    EXPECT_THAT(w.Sounds("Sliding Door"), ElementsAre("DoorTry", "DoorTry"));

    Vec3 start = w.Find("Sliding Door")->GetTransform().Position();
    // Switched on by hand so that its hiding by the box can be seen.
    w.Find("Canvas/Look At Text/OPEN")->SetActive(true);
    w.Use("Electric Box");
    EXPECT_FALSE(w.ActiveSelf("Canvas/Look At Text/OPEN"));
    EXPECT_TRUE(w.Get<game::LookAtText>("Electric Box")->isDisabled);
    EXPECT_THAT(w.Sounds("Electric Box"), ElementsAre("Door Metal"));
    w.Frames(90);  // 1.5 s of 3
    EXPECT_NEAR(w.Find("Sliding Door")->GetTransform().Position().x, start.x + 1, 0.05f);
    // Used while the door is still sliding: a restart would leave the door short of its end, or
    // carry it beyond start.x + 2.
    w.Use("Electric Box");  // once only
    // 90 + 100 = 190 frames, past the 180 of the three seconds.
    w.Frames(100);
    Vec3 end = w.Find("Sliding Door")->GetTransform().Position();
    EXPECT_NEAR(end.x, start.x + 2, 1e-5f);
    EXPECT_EQ(end.y, start.y);
    EXPECT_EQ(end.z, start.z);
    EXPECT_THAT(w.Sounds("Electric Box"), ElementsAre("Door Metal"));
    w.Frames(60);
    // The last DoorTry ended long ago, so the silence comes from the moved door and not from a
    // clip still playing.
    w.Use("Sliding Door");
    EXPECT_THAT(w.Sounds("Sliding Door"), ElementsAre("DoorTry", "DoorTry"));
}

TEST(GlassCase, TheCrowbarSwapsItForTheBrokenOneAndIsKept) {
    World w;
    w.Frames(1);
    w.Use("Glass");
    EXPECT_TRUE(w.Logged("[ClickToSwap] CrowBar가 없어 상호작용할 수 없습니다."));
    EXPECT_THAT(w.Sounds("Glass"), ElementsAre("SafeTry"));
    // Without the crowbar the use only logs and sounds; the case stays.
    EXPECT_TRUE(w.ActiveSelf("Glass"));
    w.Inventory().AddItem(ItemType::CrowBar);
    w.Use("Glass");
    EXPECT_FALSE(w.ActiveSelf("Glass"));
    EXPECT_TRUE(w.ActiveSelf("Glass 1"));
    EXPECT_TRUE(w.Inventory().HasItem(ItemType::CrowBar));
}

TEST(CardButton, PickingUpACardRemovesTheWorldCardOnce) {
    World w;
    w.Frames(1);
    auto* remover = w.Get<game::DeactivateOnButton>("Canvas/KEY CARD/Card 04 Button");
    remover->TryDeactivate();
    EXPECT_FALSE(w.Find("Cards/Card 04")->ActiveSelf());
    remover->TryDeactivate();
    EXPECT_FALSE(w.Find("Cards/Card 04")->ActiveSelf());
    // With no target the call must simply return.
    remover->targetToDisable = nullptr;
    remover->TryDeactivate();  // nothing to do, no fault
}

TEST(Unplaced, DummyRattlesOneWayDoorOpensOnceRotatorTurnsOnceThenDisables) {
    World w;
    w.Frames(1);
    SceneObject* o = SceneObject::Create("Dummy");
    auto* dummy = o->AddComponent<game::LockedDoorDummy>();
    SceneObject* d = SceneObject::Create("One Way");
    auto* oneWay = d->AddComponent<game::InteractableDoor>();
    SceneObject* r = SceneObject::Create("Rotator");
    auto* rotator = r->AddComponent<game::DriverUsableRotator>();
    // Lets the three new components start before they are used.
    w.Frames(1);
    dummy->Interact();
    w.Frames(2);
    // Two frames into the wiggle the offset is about 0.498 degrees (0.5 × sin(100/60)), just above
    // this bound.
    EXPECT_GT(Angle(o->GetTransform().Rotation(), kIdentity), 0.45f);
    w.Frames(30);
    EXPECT_EQ(o->GetTransform().Rotation(), kIdentity);

    oneWay->Interact();
    w.Frames(300);
    // The second call comes after the swing is over; angle and log count together show that it did
    // nothing.
    oneWay->Interact();
    w.Frames(300);
    EXPECT_NEAR(TurnedY(w, "One Way", kIdentity), 90, 0.05f);
    EXPECT_EQ(w.LogCount("문이 열립니다"), 1);

    // Set after the component has started, so the angle must be read no earlier than Interact.
    rotator->rotateAngleY = 120;
    rotator->Interact();
    w.Frames(29);  // 30 steps of 1/60 s: half of the second
    // 120 degrees in a second is 2 a step, so one step fewer would give 58 and fail the tolerance
    // of 0.5.
    EXPECT_NEAR(TurnedY(w, "Rotator", kIdentity), 60, 0.5f);
    w.Frames(32);
    EXPECT_NEAR(TurnedY(w, "Rotator", kIdentity), 120, 0.01f);
    EXPECT_TRUE(rotator->HasBeenUsed());
    EXPECT_FALSE(rotator->Enabled());
}

}  // namespace
}  // namespace kv::test
