// The selection screen (highlight, popup, NO, YES and its timing, button hover looks), the
// surviving holder of the choice, and the main scene's fallback and character panel.
#include "tests/flow/FlowFixture.h"

#include "engine/text/ITextLabel.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "game/flow/SelectedCharacterManager.h"

#include <gmock/gmock.h>

namespace kv::test {
namespace {

// Works the selection scene with pointer moves, clicks and directly fired events, and judges the
// outcome by active objects, sound counts and the character manager. A choice travels as an index:
// a portrait click picks it, YES stores it in the manager, and the manager carries it through
// scene loads to the main scene's panel. The later tests set that index themselves or remove the
// manager to reach the less common roads.
constexpr const char* kSelect = "02 Character Select";
// The order is the character index used throughout, so Tavo is 0 and Pell is 5. Reordering the
// names would break the portrait paths and the panel cases alike.
const char* const kNames[] = {"Tavo", "Mirel", "Kest", "Oren", "Dalvi", "Pell", "Brisa"};

std::string Portrait(int i) {
    return std::string("Canvas/Characters/") + kNames[i];
}

// The index whose highlight parts are shown; -2 when the parts disagree or two are shown.
int Highlighted(Flow& flow) {
    // Stays -1 when no portrait is highlighted, so callers can tell none from a contradiction.
    int found = -1;
    for (int i = 0; i < 7; ++i) {
        bool select = flow.Active(Portrait(i) + "/Select");
        bool frame = flow.Active(Portrait(i) + "/Frame");
        bool name = flow.Active(Portrait(i) + "/Name");
        if (select != frame || frame != name) return -2;
        // A second hit turns the result into -2, and since that is no longer -1 a third hit leaves
        // it there. With 0 and 3 shown, found goes from -1 to 0 to -2.
        if (select) found = found == -1 ? i : -2;
    }
    return found;
}

// Calls the trigger's handlers directly, past the interface's hit test, so an event can reach a
// portrait that the popup covers. Types other than enter and click do nothing. A failed assertion
// here leaves only this helper; the calling test goes on.
void FirePointer(Flow& flow, const std::string& path, EventTriggerType type) {
    PointerEventData event;
    auto* trigger = flow.Get<EventTrigger>(path);
    ASSERT_NE(trigger, nullptr) << path;
    if (type == EventTriggerType::PointerEnter) trigger->OnPointerEnter(event);
    if (type == EventTriggerType::PointerClick) trigger->OnPointerClick(event);
}

TEST(Selection, HoverHighlightsAndSoundsAgainOnTheSamePortrait) {
    Flow flow(kSelect);
    flow.Frames(1);
    EXPECT_EQ(Highlighted(flow), 0);
    EXPECT_TRUE(flow.Active(Portrait(0) + "/Default"));
    flow.Hover(Portrait(2) + "/Default");
    EXPECT_EQ(Highlighted(flow), 2);
    flow.Hover("Canvas/Popup/NO");  // off every portrait (the popup is inactive: nothing there)
    flow.Hover(Portrait(2) + "/Default");
    EXPECT_EQ(Highlighted(flow), 2);
    // One sound for each of the two entries. The highlight on portrait 0 at scene start makes
    // none, or this would be 3.
    EXPECT_EQ(flow.Count("Glass Tick"), 2);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(flow.Active(Portrait(i) + "/Default"));
}

TEST(Selection, OpenPopupIgnoresPortraitsAndNoClosesItKeepingTheClickedOne) {
    Flow flow(kSelect);
    flow.Frames(1);
    ASSERT_TRUE(flow.Click(Portrait(3) + "/Default"));
    EXPECT_EQ(flow.Count("KeypadClick"), 1);
    EXPECT_TRUE(flow.Active("Canvas/Popup"));
    EXPECT_EQ(flow.Get<Text>("Canvas/Popup/Panel/Question")->GetText(), "No map. Just move.");
    flow.Seconds(0.1);
    // The panel and YES are siblings under the popup, each with its own local scale, so the
    // panel's 0.8 does not shrink the button.
    EXPECT_FLOAT_EQ(flow.Find("Canvas/Popup/Panel")->GetTransform().LocalScale().x, 0.8f);
    EXPECT_FLOAT_EQ(flow.Find("Canvas/Popup/YES")->GetTransform().LocalScale().x, 1);

    // The backdrop swallows the pointer; events reaching a portrait anyway change nothing.
    flow.Hover(Portrait(5) + "/Default");
    FirePointer(flow, Portrait(5) + "/Default", EventTriggerType::PointerEnter);
    FirePointer(flow, Portrait(6) + "/Default", EventTriggerType::PointerClick);
    flow.Frames(1);
    EXPECT_EQ(Highlighted(flow), 3);
    EXPECT_EQ(flow.Count("Glass Tick"), 1);  // entering Oren before the click
    EXPECT_EQ(flow.Count("KeypadClick"), 1);

    ASSERT_TRUE(flow.Click("Canvas/Popup/NO"));
    flow.Seconds(0.1);
    EXPECT_FALSE(flow.Active("Canvas/Popup"));
    EXPECT_EQ(Highlighted(flow), 3);
    // One click for the portrait and one for NO; the click fired at portrait 6 under the open
    // popup added nothing.
    EXPECT_EQ(flow.Count("KeypadClick"), 2);
    flow.Hover(Portrait(5) + "/Default");  // browsing again
    EXPECT_EQ(Highlighted(flow), 5);
}

TEST(Selection, YesStoresTheChoiceOnlyAfterTheFadeAndTheClickSound) {
    Flow flow(kSelect);
    flow.Frames(1);
    ASSERT_TRUE(flow.Click(Portrait(4) + "/Default"));
    flow.Seconds(0.2);
    auto* manager = game::SelectedCharacterManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(flow.Click("Canvas/Popup/YES"));
    flow.Seconds(0.5);
    EXPECT_NEAR(flow.Alpha("Canvas/Fade"), 0.5f, 0.02f);
    EXPECT_TRUE(flow.Active("Canvas/Popup"));     // stays on screen under the fade
    ASSERT_TRUE(flow.Click("Canvas/Popup/YES"));  // a second YES: nothing
    flow.Seconds(0.55);
    // About 1.05 s after YES the fade is over but the click sound is not, so the choice must not
    // be stored yet.
    EXPECT_EQ(manager->selectedCharacterIndex, -1);
    // The waits since the first YES make 30 and 33 frames, 63 in all. The expected 1.168 s is
    // about 70 frames, so the scene should change some 7 frames from here.
    int frames = flow.FramesUntilScene("99 Loading Scene", 60);
    // 1 s of fade and the 0.168 s click sound after the first YES.
    EXPECT_NEAR((frames + 30 + 33) * kFrame, 1.168, 0.04);
    // The same object as before the load, not an equal copy: the manager outlives its scene.
    EXPECT_EQ(game::SelectedCharacterManager::Instance.Get(), manager);
    EXPECT_EQ(manager->selectedCharacterIndex, 4);
    // The portrait and the first YES; the second YES stays silent.
    EXPECT_EQ(flow.Count("KeypadClick"), 2);
}

TEST(Selection, WithTheManagerGoneYesCreatesOneThatKeepsTheChoice) {
    Flow flow(kSelect);
    flow.Frames(1);
    // The manager goes before the popup is answered. The frame after the portrait click completes
    // its destruction, so the null check below holds before YES has to create a new one.
    SceneObject::Destroy(flow.Find("Selected Character Manager"));
    ASSERT_TRUE(flow.Click(Portrait(6) + "/Default"));
    flow.Frames(1);
    ASSERT_EQ(game::SelectedCharacterManager::Instance.Get(), nullptr);
    ASSERT_TRUE(flow.Click("Canvas/Popup/YES"));
    ASSERT_GT(flow.FramesUntilScene("99 Loading Scene", 90), 0);
    auto* manager = game::SelectedCharacterManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    // The name tells a manager created in code from the one placed in the scene.
    EXPECT_EQ(manager->Name(), "SelectedCharacterManager (AutoCreated)");
    EXPECT_EQ(manager->selectedCharacterIndex, 6);
}

TEST(Selection, ASecondVisitKeepsTheEarlierManagerAndItsChoice) {
    Flow flow(kSelect);
    flow.Frames(1);
    auto* first = game::SelectedCharacterManager::Instance.Get();
    // Differs from the -1 of an untouched manager, so a replacement by the reloaded scene's own
    // one would show.
    first->selectedCharacterIndex = 3;
    ASSERT_TRUE(flow.runtime.LoadSceneNow("03 Main Scene"));
    ASSERT_TRUE(flow.runtime.LoadSceneNow(kSelect));
    flow.Frames(1);
    EXPECT_EQ(game::SelectedCharacterManager::Instance.Get(), first);
    EXPECT_EQ(first->selectedCharacterIndex, 3);
    // The selection scene brings a manager each time it loads; the newcomer has to be gone after
    // one frame, leaving the earlier one alone.
    EXPECT_EQ(SceneObject::FindObjectsOfType<game::SelectedCharacterManager>().size(), 1u);
}

TEST(Selection, ButtonsGrowAndBrightenOnHoverAndAQuickPassLeavesThemAtRest) {
    Flow flow(kSelect);
    flow.Frames(1);
    ASSERT_TRUE(flow.Click(Portrait(0) + "/Default"));
    flow.Seconds(0.2);
    flow.Hover("Canvas/Popup/YES");
    // Long enough for the hover look to finish: full alpha and a scale of 1.1.
    flow.Seconds(0.15);
    EXPECT_FLOAT_EQ(flow.Alpha("Canvas/Popup/YES"), 1);
    EXPECT_FLOAT_EQ(flow.Find("Canvas/Popup/YES")->GetTransform().LocalScale().x, 1.1f);
    EXPECT_EQ(flow.Count("Glass Tick"), 2);  // the portrait, then YES
    // Onto NO and off it again at once: its enter and exit transitions overlap, the exit wins.
    flow.Hover("Canvas/Popup/NO");
    // Each Hover runs a single frame, so the exit from NO begins while its enter transition has
    // barely started.
    flow.Hover("Canvas/Popup/Panel");
    flow.Seconds(0.2);
    for (const char* button : {"Canvas/Popup/YES", "Canvas/Popup/NO"}) {
        SCOPED_TRACE(button);
        // The look at rest is alpha 195/255, about 0.76, at scale 1. A leftover enter transition
        // on NO would end at the brighter, larger look instead.
        EXPECT_FLOAT_EQ(flow.Alpha(button), 195.0f / 255.0f);
        EXPECT_FLOAT_EQ(flow.Find(button)->GetTransform().LocalScale().x, 1);
    }
}

// The index and the character shown are separate because an index may match nobody, as 9 does, and
// a missing manager falls back to character 0.
struct PanelCase {
    const char* name;
    int index;  // the manager's value; -3: no manager at all
    int shown;  // -1: none
    bool warnsNoCharacter;
    bool autoCreated;
};

class CharacterPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(CharacterPanel, ShowsTheChosenCharactersNameAndPortrait) {
    const PanelCase& c = GetParam();
    // Starting in the main scene means that no selection scene has supplied a manager. The other
    // cases pass through the selection scene to get one, then overwrite its index before the load.
    Flow flow(c.index == -3 ? "03 Main Scene" : kSelect);
    if (c.index != -3) {
        flow.Frames(1);
        game::SelectedCharacterManager::Instance->selectedCharacterIndex = c.index;
        ASSERT_TRUE(flow.runtime.LoadSceneNow("03 Main Scene"));
    }
    flow.Frames(1);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(kNames[i]);
        // With shown at -1 no i matches, so every name and portrait must be inactive.
        EXPECT_EQ(flow.Active(std::string("Canvas/Player Panel/Names/") + kNames[i]), i == c.shown);
        EXPECT_EQ(flow.Active(std::string("Canvas/Player Panel/Portraits/") + kNames[i]), i == c.shown);
    }
    // The message says that no character is selected. The one checked next says that the manager
    // is missing, so one is created with character 0.
    EXPECT_EQ(flow.LogCount("선택된 캐릭터가 없습니다!"), c.warnsNoCharacter ? 1 : 0);
    EXPECT_EQ(flow.LogCount(
                  "[AutoSetter] SelectedCharacterManager가 없어서 임의로 생성하고 0번 캐릭터를 선택합니다."),
              c.autoCreated ? 1 : 0);
    auto* manager = game::SelectedCharacterManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Name() == "SelectedCharacterManager (AutoCreated)", c.autoCreated);
}

// Both -1 and 9 leave the panel empty, but only -1 logs the warning about a missing choice.
INSTANTIATE_TEST_SUITE_P(Table, CharacterPanel,
                         ::testing::Values(PanelCase{"no_manager_creates_one_with_Tavo", -3, 0, false, true},
                                           PanelCase{"none_chosen_hides_all", -1, -1, true, false},
                                           PanelCase{"Pell", 5, 5, false, false},
                                           PanelCase{"index_beyond_the_lists_shows_nothing", 9, -1, false,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv::test
