/*
 * Checks the way of an item from the room into the inventory and its slot, the rules of the two
 * manager singletons, and the flashlight that the hand light unlocks. A use of a pickup has to
 * update inventory, slot, prompt and log at once, while the object itself stays until its sound
 * has ended. Each test makes its own World and runs a frame before acting. The log is treated as
 * part of the behaviour: several tests tell outcomes apart only by the line written, or by no line
 * being written.
 */
#include "tests/world/WorldFixture.h"

#include "game/player/FlashlightController.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

using game::ItemType;

constexpr const char* kPickUp = "Canvas/Look At Text/PICK UP";

// `path` finds the object in the room, `kind` is what the inventory must hold afterwards, and
// `slot` is the UI object that must appear.
struct PickupCase {
    const char* name;
    const char* path;
    ItemType kind;
    const char* slot;
};

class Pickup : public ::testing::TestWithParam<PickupCase> {};

TEST_P(Pickup, AddsShowsItsSlotAndVanishesWhenItsSoundEnds) {
    const PickupCase& k = GetParam();
    World w;
    w.Frames(1);
    w.Find(kPickUp)->SetActive(true);  // as the ray shows it
    // ASSERT, since a slot already showing would make the check after the use worthless.
    ASSERT_FALSE(w.ActiveSelf(k.slot));
    w.Use(k.path);
    // All in the frame of the use.
    EXPECT_TRUE(w.Inventory().HasItem(k.kind));
    EXPECT_TRUE(w.ActiveSelf(k.slot));
    EXPECT_FALSE(w.ActiveSelf(kPickUp));
    EXPECT_TRUE(w.Logged("아이템 획득: " + game::ItemTypeName(k.kind)));
    EXPECT_THAT(w.Sounds(w.Find(k.path)->Name()), ElementsAre("Pickup_Object"));
    // A second use while the sound plays only replays it.
    w.Frames(10);
    // At frame 10. Were the removal counted from this use, the object would last until frame 40.
    w.Use(k.path);
    EXPECT_THAT(w.Sounds(w.Find(k.path)->Name()), ElementsAre("Pickup_Object", "Pickup_Object"));
    EXPECT_EQ(w.LogCount("아이템 획득: " + game::ItemTypeName(k.kind)), 1);
    // Gone once the sound's 0.5 s (30 frames) have passed since the first use, not before.
    w.Frames(18);
    // Frame 28 of 30: still there. Three more make 31, and it must be gone.
    EXPECT_NE(w.Find(k.path), nullptr);
    w.Frames(3);
    EXPECT_EQ(w.Find(k.path), nullptr);
    EXPECT_TRUE(w.Inventory().HasItem(k.kind));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Pickup,
    ::testing::Values(PickupCase{"key", "Key", ItemType::Key, "Canvas/Inventory/item key"},
                      PickupCase{"screwdriver", "Screwdriver", ItemType::Driver, "Canvas/Inventory/item driver"},
                      PickupCase{"hand_light", "Handlight", ItemType::Flashlight, "Canvas/Inventory/item handlight"},
                      PickupCase{"crowbar", "CrowBar", ItemType::CrowBar, "Canvas/Inventory/item crowbar"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pickup, KeyPickupSaysItHidesItsPromptAndNothingHappensWhileBlocked) {
    World w;
    w.Frames(1);
    // A static flag, not part of the World, so the test has to clear it by hand before the second
    // half.
    game::PlayerControlBlocker::IsBlocked = true;
    w.Use("Key");
    EXPECT_FALSE(w.Inventory().HasItem(ItemType::Key));
    EXPECT_TRUE(w.Sounds("Key").empty());
    // Longer than the 30 frames a pickup takes to vanish, so a removal started by the blocked use
    // would show.
    w.Frames(40);
    ASSERT_NE(w.Find("Key"), nullptr);
    game::PlayerControlBlocker::IsBlocked = false;
    w.Use("Key");
    EXPECT_TRUE(w.Logged("KeyPickup: Hiding prompt before destroy."));
}

TEST(Slots, OnlyTheNecklaceShowsFromTheStartAndMisuseOnlyLogs) {
    World w;
    w.Frames(1);
    EXPECT_TRUE(w.ActiveSelf("Canvas/Inventory/item necklace"));
    // The necklace's slot shows although the inventory holds no Leash: what a slot shows at the
    // start does not come from held items.
    EXPECT_FALSE(w.Inventory().HasItem(ItemType::Leash));
    for (const char* slot : {"item key", "item driver", "item handlight", "item crowbar", "Item CD"})
        EXPECT_FALSE(w.ActiveSelf(std::string("Canvas/Inventory/") + slot)) << slot;
    EXPECT_TRUE(w.Logged("[UI] InventoryUIManager 인스턴스 생성됨"));
    EXPECT_TRUE(w.Logged("[UI] 슬롯 초기화: Leash → 활성화 여부: True"));
    EXPECT_TRUE(w.Logged("[UI] 슬롯 초기화: CD → 활성화 여부: False"));

    auto& slots = *game::InventoryUIManager::Instance;
    // Silence is proved by the number of log lines staying the same over the next two calls.
    size_t before = w.logLines.size();
    w.Inventory().RemoveItem(ItemType::Key);   // not held: silent
    slots.HideSlot(static_cast<ItemType>(9));  // silent as well
    EXPECT_EQ(w.logLines.size(), before);
    // 9 has no slot in the map. Hiding such a type is silent, showing it logs the bare number.
    slots.ShowSlot(static_cast<ItemType>(9));
    EXPECT_TRUE(w.Logged("[UI] slotMap에 존재하지 않는 타입입니다: 9"));
    // Clearing the field now must not matter, because ShowSlot goes through the map built at wake.
    slots.slot_CD = nullptr;  // the map keeps its own references
    w.Inventory().AddItem(ItemType::CD);
    slots.ShowSlot(ItemType::CD);
    EXPECT_TRUE(w.Logged("[UI] 슬롯 표시: CD"));
    w.Inventory().RemoveItem(ItemType::CD);
    EXPECT_TRUE(w.Logged("아이템 제거: CD"));
    EXPECT_FALSE(w.Inventory().HasItem(ItemType::CD));
}

TEST(Slots, AnUnbuiltMapOrAMissingSlotObjectOnlyLogs) {
    World w;
    w.Frames(1);
    SceneObject* extra = SceneObject::Create("Extra Slots");
    auto* other = extra->AddComponent<game::InventoryUIManager>();  // a second one: removes itself
    w.Frames(1);
    EXPECT_EQ(w.Find("Extra Slots"), nullptr);
    EXPECT_EQ(game::InventoryUIManager::Instance.Get(), w.Get<game::InventoryUIManager>("Scripts/InventoryUIManager"));
    (void)other;
    // A manager whose slot was never set.
    SceneObject::Destroy(w.Find("Scripts/InventoryUIManager"));
    w.Frames(1);
    SceneObject* fresh = SceneObject::Create("Fresh Slots");
    auto* slots = fresh->AddComponent<game::InventoryUIManager>();
    // No frame is needed in between: on an active object the map is already built when
    // AddComponent returns, here with a null entry.
    slots->ShowSlot(ItemType::Key);
    EXPECT_TRUE(w.Logged("[UI] 슬롯 오브젝트가 null입니다: Key"));
    // One whose object never woke has no map.
    SceneObject* asleep = SceneObject::Create("Asleep");
    // Deactivated before the component is added; the other way round it would wake and build its
    // map.
    asleep->SetActive(false);
    asleep->AddComponent<game::InventoryUIManager>()->ShowSlot(ItemType::Key);
    EXPECT_TRUE(w.Logged("[UI] slotMap이 초기화되지 않았습니다!"));
}

TEST(Inventory, ASecondManagerRemovesItselfAndTheFirstKeepsItsItems) {
    World w;
    w.Frames(1);
    w.Inventory().AddItem(ItemType::Key);
    SceneObject* extra = SceneObject::Create("Extra Inventory");
    extra->AddComponent<game::InventoryManager>();
    w.Frames(1);
    EXPECT_EQ(w.Find("Extra Inventory"), nullptr);
    EXPECT_TRUE(w.Inventory().HasItem(ItemType::Key));
}

// Shorthand for working the player's light. It borrows the World, which must outlive it, and looks
// the components up anew at each call.
struct Flashlight {
    World& w;
    Light& light() const { return *w.Get<Light>("Player/Camera/hand light"); }
    game::FlashlightController& controller() const {
        return *w.Get<game::FlashlightController>("Player/Camera/hand light");
    }
    void PressF() {
        // One frame down and one frame up, so that the next PressF counts as a new press.
        w.In().SetKey(KeyCode::F, true);
        w.Frames(1);
        w.In().SetKey(KeyCode::F, false);
        w.Frames(1);
    }
    void Scroll(float axis) {  // axis = lines × 0.1
        w.In().AddWheel(axis * 10);
        w.Frames(1);
    }
};

TEST(FlashlightTest, FOnlyAfterTheHandLightThenWheelStepsWithinTheLimits) {
    World w;
    Flashlight f{w};
    w.Frames(1);
    // Starts off, its brightness (20 in the scene) clamped to 13.
    EXPECT_FALSE(f.light().Enabled());
    EXPECT_FLOAT_EQ(f.light().intensity, 13);
    // Without the hand light F does nothing, not even the switch sound.
    f.PressF();
    EXPECT_FALSE(f.light().Enabled());
    EXPECT_TRUE(w.Sounds("hand light").empty());

    w.Use("Handlight");
    EXPECT_TRUE(f.controller().hasFlashlight);
    f.Scroll(-1);  // still off: no change
    EXPECT_FLOAT_EQ(f.light().intensity, 13);
    f.PressF();
    EXPECT_TRUE(f.light().Enabled());
    EXPECT_THAT(w.Sounds("hand light"), ElementsAre("Switch"));
    f.Scroll(-1);
    // One unit of axis is worth 4 of brightness: 13 - 4 = 9.
    EXPECT_FLOAT_EQ(f.light().intensity, 9);
    f.Scroll(-2);
    EXPECT_FLOAT_EQ(f.light().intensity, 3);  // 9 - 8, held at the lowest
    f.Scroll(0.5f);
    // 3 + 0.5 × 4 = 5; the next scroll would reach 5 + 20 = 25 and is held at 13.
    EXPECT_FLOAT_EQ(f.light().intensity, 5);
    f.Scroll(5);
    EXPECT_FLOAT_EQ(f.light().intensity, 13);
    // Off keeps the brightness; F works while the player is blocked.
    game::PlayerControlBlocker::IsBlocked = true;
    f.PressF();
    EXPECT_FALSE(f.light().Enabled());
    EXPECT_FLOAT_EQ(f.light().intensity, 13);
    f.PressF();
    EXPECT_TRUE(f.light().Enabled());
    // One clip for each of the three presses that worked: on, off, on.
    EXPECT_THAT(w.Sounds("hand light"), ElementsAre("Switch", "Switch", "Switch"));
}

}  // namespace
}  // namespace kv::test
