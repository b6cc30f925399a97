// The two exit doors' YES buttons (failure and success roads, a second YES during the fade) and
// the full reset to the first scene with its audio pause.
#include "tests/flow/FlowFixture.h"

#include "engine/ui/Image.h"
#include "game/flow/GameResetController.h"
#include "game/player/InventoryManager.h"
#include "game/world/QuestKeycardCollector.h"

namespace kv::test {
namespace {

struct DoorCase {
    const char* name;
    char door;  // 'A' or 'B'
    bool cd;
    int cards;
    const char* ending;  // null: refused
};

class Door : public ::testing::TestWithParam<DoorCase> {};

TEST_P(Door, YesOpensOnlyWhenItsConditionHolds) {
    const DoorCase& c = GetParam();
    Flow flow(kMain);
    flow.Frames(2);
    if (c.cd) game::InventoryManager::Instance->AddItem(game::ItemType::CD);
    auto* quest = flow.Get<game::QuestKeycardCollector>("Scripts/Card Quest");
    for (int i = 0; i < c.cards; ++i) quest->CollectKeycard(i);
    const std::string popup = std::string("Canvas/Door ") + c.door + " Popup";
    const std::string timeline = std::string("Ending ") + c.door + " Timeline";
    // The door's popup is open, as the hint mechanism leaves it.
    flow.Find(popup)->SetActive(true);
    game::PlayerControlBlocker::IsBlocked = true;
    flow.runtime.SetCursor(CursorLockMode::None, true);
    ASSERT_TRUE(flow.Click(popup + "/YES"));

    if (!c.ending) {
        EXPECT_FALSE(flow.Active(popup));
        EXPECT_EQ(flow.Count("ENDING ERROR"), 1);
        EXPECT_EQ(flow.runtime.CursorLock(), CursorLockMode::Locked);
        EXPECT_FALSE(flow.runtime.CursorVisible());
        EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
        flow.Seconds(4);
        EXPECT_FALSE(flow.Active(timeline));
        EXPECT_FLOAT_EQ(flow.Alpha("Canvas/Black Fade"), 0);
        return;
    }
    flow.Seconds(1);
    EXPECT_NEAR(flow.Alpha("Canvas/Black Fade"), 0.5f, 0.02f);
    EXPECT_TRUE(flow.Active(popup));          // under the fade
    ASSERT_TRUE(flow.Click(popup + "/YES"));  // starts nothing new
    flow.Seconds(1.9);
    EXPECT_FLOAT_EQ(flow.Alpha("Canvas/Black Fade"), 1);
    EXPECT_FALSE(flow.Active(timeline));
    flow.Seconds(0.2);  // 2 s of fade and 1 s after it
    EXPECT_TRUE(flow.Active(timeline));
    EXPECT_EQ(flow.Count("ENDING ERROR"), 0);
    // The timeline switches its loader on 1 s in; the ending scene follows as soon as it is ready.
    int frames = flow.FramesUntilScene(c.ending, 120);
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 70);
}

INSTANTIATE_TEST_SUITE_P(Table, Door,
                         ::testing::Values(DoorCase{"A_with_every_card_but_no_CD", 'A', false, 7, nullptr},
                                           DoorCase{"B_with_six_cards_and_the_CD", 'B', true, 6, nullptr},
                                           DoorCase{"A_with_the_CD", 'A', true, 0, "04-1 Ending A"},
                                           DoorCase{"B_with_seven_cards", 'B', false, 7, "04-2 Ending B"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameReset, FadesLoadsTheFirstSceneAndLiftsItsAudioPauseAfterTheLoad) {
    Flow flow(kMain);
    flow.Frames(2);
    SceneObject* radio = SceneObject::Create("Radio");  // a sound that survives scene loads
    SceneObject::DontDestroyOnLoad(radio);
    auto* music = radio->AddComponent<AudioSource>();
    music->clip = flow.host->Catalog().Find<AudioClip>("Ambience");
    music->loop = true;
    music->Play();
    auto* reset = SceneObject::Create("Reset")->AddComponent<game::GameResetController>();
    reset->firstSceneName = "01 MAIN MENU";
    reset->fadeImage = flow.Get<Image>("Canvas/Black Fade");
    flow.runtime.SetTimeScale(0);

    reset->TriggerReset();
    EXPECT_EQ(flow.runtime.TimeScale(), 1);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(flow.Get<AudioSource>("Ambience")->IsPlaying());
    flow.Seconds(4.5);  // unscaled: the last second fades
    EXPECT_NEAR(flow.Alpha("Canvas/Black Fade"), 0.5f, 0.03f);
    int frames = flow.FramesUntilScene("01 MAIN MENU", 60);
    EXPECT_NEAR((frames + 270) * kFrame, 5.0, 0.05);
    EXPECT_TRUE(music->IsPlaying());
    flow.Frames(1);
    EXPECT_TRUE(SceneObject::FindObjectsOfType<game::GameResetController>().empty());
}

}  // namespace
}  // namespace kv::test
