/*
 * Collects CD pieces and key cards in a World and checks the counters, the objects shown, the log
 * and the sounds. CD pieces go through the collector's static Instance with indexes from 0, or
 * through a screen that counts its piece when opened; cards go mostly through the PICK UP buttons,
 * numbered from 1. Each test runs a frame before it acts, and steps that depend on per-frame
 * checks, such as opening a screen or entering the zone, need another one after them.
 */
#include "tests/world/WorldFixture.h"

#include "game/flow/SelectedCharacterManager.h"
#include "game/world/CDCollectorManager.h"
#include "game/world/QuestKeycardCollector.h"

#include <gmock/gmock.h>

namespace kv::test {
namespace {

constexpr const char* kCount = "Canvas/CD total UI/Text (TMP)";

// Dereferences Instance unchecked, so call it only while a World with a live collector exists.
game::CDCollectorManager& Collector() { return *game::CDCollectorManager::Instance; }

TEST(CdPieces, CountFromOneToFourWithTheCharactersVariant) {
    World w;
    w.Frames(1);
    // Hidden from the start, the counter and every display object.
    EXPECT_FALSE(w.ActiveSelf("Canvas/CD total UI"));
    EXPECT_FALSE(w.ActiveSelf("CD/CD 01"));
    EXPECT_FALSE(w.ActiveSelf("CD/CD 02/CD 02-4"));
    Collector().CollectCD(0);
    EXPECT_EQ(w.Text(kCount), "1/4");
    EXPECT_TRUE(w.ActiveSelf("CD/CD 01"));
    Collector().CollectCD(1);  // the character with index 3
    EXPECT_EQ(w.Text(kCount), "2/4");
    // Variants are numbered from 1 but characters from 0, so index 3 shows CD 02-4 and the six
    // others stay hidden.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(w.ActiveSelf("CD/CD 02/CD 02-" + std::to_string(i)), i == 4) << i;
    Collector().CollectCD(1);  // again: nothing
    EXPECT_EQ(w.Text(kCount), "2/4");
    Collector().CollectCD(2);
    Collector().CollectCD(3);  // no display set for it: counts all the same
    EXPECT_EQ(w.Text(kCount), "4/4");
    EXPECT_TRUE(w.ActiveSelf("CD/CD 03"));
    EXPECT_FALSE(w.ActiveSelf("Canvas/CD total UI"));  // counting does not show the counter
}

TEST(CdPieces, ACharacterWithoutAVariantOnlyWarnsAndStillCounts) {
    World w;
    w.Frames(1);
    // No variant can match -1, so the piece has nothing to display.
    game::SelectedCharacterManager::Instance->selectedCharacterIndex = -1;
    Collector().CollectCD(1);
    EXPECT_TRUE(w.Logged("[CDCollectorManager] 캐릭터 인덱스 -1에 맞는 CD 오브젝트가 없습니다."));
    EXPECT_EQ(w.Text(kCount), "1/4");
    // A second collector removes itself.
    SceneObject::Create("Extra Collector")->AddComponent<game::CDCollectorManager>();
    w.Frames(1);
    EXPECT_EQ(w.Find("Extra Collector"), nullptr);
    // Instance still leads to the first collector, with its count intact.
    EXPECT_EQ(Collector().CollectedCount(), 1);
}

TEST(CdPieces, TheFourthPieceCountsOnTheFirstFrameItsScreenIsOpen) {
    World w;
    w.Frames(5);
    EXPECT_EQ(Collector().CollectedCount(), 0);
    w.Find("Canvas/FINAL HINT 4")->SetActive(true);
    w.Frames(1);
    EXPECT_EQ(w.Text(kCount), "1/4");
    EXPECT_TRUE(w.Logged("[CDPieceInteract] CD 3 collected on UI open."));
    // Closes and reopens the screen. The log line must not come twice, so the piece itself
    // remembers that it was collected and does not lean on the collector to drop the repeat.
    w.Find("Canvas/FINAL HINT 4")->SetActive(false);
    w.Frames(1);
    w.Find("Canvas/FINAL HINT 4")->SetActive(true);
    w.Frames(2);
    EXPECT_EQ(w.LogCount("[CDPieceInteract] CD 3 collected on UI open."), 1);
    EXPECT_EQ(Collector().CollectedCount(), 1);
}

// Keeps a reference to the World, so it must not outlive it. The quest is looked up at each call
// and has to be in the scene.
struct Cards {
    World& w;
    game::QuestKeycardCollector& quest() const { return *w.Get<game::QuestKeycardCollector>("Card Trigger"); }
    // Invokes the button's handlers directly, with no pointer or frame involved. The name has a
    // fixed 0 before the number, so card must be a single digit.
    void Click(int card) {  // the card screen's PICK UP button
        w.Get<Button>("Canvas/KEY CARD/PICK UP 0" + std::to_string(card))->onClick.Invoke();
    }
};

TEST(KeyCards, CountedBeforeTheZoneIsEnteredAndShownWhenItIs) {
    World w;
    Cards c{w};
    w.Frames(1);
    for (const char* ui : {"Canvas/Card UI/Quest Popup", "Canvas/Card UI/Quest Progress", "Canvas/Card UI/Done"})
        EXPECT_FALSE(w.ActiveSelf(ui)) << ui;
    EXPECT_EQ(w.Text("Canvas/Card UI/Quest Progress/Progress TMP"), "0");
    c.Click(2);
    c.Click(2);  // counted once
    EXPECT_EQ(c.quest().GetCollectedCount(), 1);
    EXPECT_FALSE(w.Find("Cards/Card 02")->ActiveSelf());  // the scene-wired removal ran too
    EXPECT_FALSE(w.ActiveSelf("Canvas/Card UI/Quest Popup"));
    // z 16 is inside the trigger zone and z 10 outside. Entering shows the popup and brings the
    // progress text up to the card already counted.
    w.Teleport({0, World::kRest, 16});
    w.Frames(1);
    EXPECT_TRUE(w.ActiveSelf("Canvas/Card UI/Quest Popup"));
    EXPECT_TRUE(w.ActiveSelf("Canvas/Card UI/Quest Progress"));
    EXPECT_EQ(w.Text("Canvas/Card UI/Quest Progress/Progress TMP"), "1");
    // Leaving and entering again does nothing more.
    w.Find("Canvas/Card UI/Quest Popup")->SetActive(false);
    // The popup was hidden by hand just before, so a second showing on re-entry would be caught by
    // the last check.
    w.Teleport({0, World::kRest, 10});
    w.Frames(1);
    w.Teleport({0, World::kRest, 16});
    w.Frames(1);
    EXPECT_FALSE(w.ActiveSelf("Canvas/Card UI/Quest Popup"));
}

TEST(KeyCards, TheSeventhDistinctCardCompletesTheQuestOnce) {
    World w;
    Cards c{w};
    w.Frames(1);
    // Just outside both ends of an index range of 0 to 6 for seven cards; neither may count.
    c.quest().CollectKeycard(-1);
    c.quest().CollectKeycard(7);
    EXPECT_EQ(c.quest().GetCollectedCount(), 0);
    for (int card = 1; card <= 6; ++card) c.Click(card);
    // A repeat of the sixth card must not pass for the seventh.
    c.Click(6);
    EXPECT_EQ(c.quest().GetCollectedCount(), 6);
    EXPECT_FALSE(w.ActiveSelf("Canvas/Card UI/Done"));
    // This test never enters the zone, so the progress panel is shown by hand; otherwise its
    // hiding on completion could not be seen.
    w.Find("Canvas/Card UI/Quest Progress")->SetActive(true);
    c.Click(7);
    EXPECT_EQ(c.quest().GetCollectedCount(), 7);
    EXPECT_EQ(w.Text("Canvas/Card UI/Quest Progress/Progress TMP"), "7");
    EXPECT_TRUE(w.ActiveSelf("Canvas/Card UI/Done"));
    EXPECT_FALSE(w.ActiveSelf("Canvas/Card UI/Quest Progress"));
    // A click after completion must not play the sound again: the list holds exactly one entry.
    c.Click(7);
    EXPECT_EQ(w.Sounds("Card Trigger"), std::vector<std::string>{"Keycard_Granted"});
}

}  // namespace
}  // namespace kv::test
