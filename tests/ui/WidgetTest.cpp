/*
 * Drives buttons, sliders, images, canvas groups and event triggers in a headless UiWorld. Scenes
 * are assembled as JSON strings; input goes in through mouse steps, ClickPath or setters, and
 * results are read from the widgets, from recorded quads and from the Journal. The Journal is one
 * static list shared by the Log probe and the handlers: the UiWorld constructor clears it, and
 * tests clear it again between phases. Each mouse step runs a frame, so a click is a move, a press
 * and a release in that order.
 */
#include "tests/ui/UiFixture.h"

#include "engine/core/Time.h"
#include "engine/render/Draw2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace kv::test {
namespace {

// Stands outside the canvas and takes the scene-wired calls. With receives false it handles no
// pointer events, so its journal lines come from Note and Count alone.
const std::string kLog = R"({"name": "Log", "components": [{"type": "Probe", "label": "Log", "receives": false}]})";

// Compares channel by channel, so a failure names both the state that was expected and the channel
// that is off.
void ExpectColor(Color actual, Color expected, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << what << " channel " << i;
}

// The group component goes on the Panel above the button; left empty, the Panel has only its
// RectTransform. A click that gets through journals "Log:Note(6)".
std::string ButtonScene(const std::string& groupComponent = "") {
    return "[" + kLog + "," +
           CanvasWith(Element("Panel", {0, 0}, {800, 600}, groupComponent,
                              Element("Button", {0, 0}, {200, 80}, ImageC() + R"(, {"type": "Button", "onClick": [
                                  {"target": "Log", "component": "Probe", "operation": "Note", "arg": "6"}]})"))) +
           "]";
}

TEST(Button, ClickRunsSceneWiredCallsThenRunTimeHandlers) {
    UiWorld w;
    w.Load(ButtonScene());
    auto* button = w.Get<Button>("Canvas/Panel/Button");
    button->onClick.AddListener([] { Journal().push_back("handler"); });
    w.ClickAt(kCx, kCy);
    EXPECT_THAT(Journal(), ElementsAre("Log:Note(6)", "handler"));

    // A press that ends outside the button is no click.
    Journal().clear();
    // The pointer still rests on the button after the click, so this press lands on it and only
    // the release at (10, 10) is outside.
    w.Press();
    w.MoveTo(10, 10);
    w.Release();
    EXPECT_THAT(Journal(), IsEmpty());
}

TEST(Button, NotInteractableOwnFlagOrGroupMeansNoClick) {
    {
        UiWorld w;
        w.Load(ButtonScene());
        auto* button = w.Get<Button>("Canvas/Panel/Button");
        button->SetInteractable(false);
        w.ClickAt(kCx, kCy);
        EXPECT_THAT(Journal(), IsEmpty());
        EXPECT_EQ(button->State(), SelectionState::Disabled);
        button->SetInteractable(true);
        w.ClickAt(kCx, kCy);
        // One entry, not two: the click made while the button was disabled left nothing behind to
        // run later.
        EXPECT_THAT(Journal(), ElementsAre("Log:Note(6)"));
    }
    {
        UiWorld w;
        w.Load(ButtonScene(R"({"type": "CanvasGroup", "interactable": false})"));
        auto* button = w.Get<Button>("Canvas/Panel/Button");
        std::string error;
        // Still the pointer's target (it blocks what is below), but it does not act.
        ASSERT_TRUE(w.ui.ClickPath("Canvas/Panel/Button", &error)) << error;
        EXPECT_THAT(Journal(), IsEmpty());
        EXPECT_FALSE(button->IsInteractable());
        // A plain field with no setter to announce the change, so the button has to look at its
        // groups afresh for the next click.
        w.Get<CanvasGroup>("Canvas/Panel")->interactable = true;
        ASSERT_TRUE(w.ui.ClickPath("Canvas/Panel/Button", &error)) << error;
        EXPECT_THAT(Journal(), ElementsAre("Log:Note(6)"));
    }
}

// The interactable flag of every group up the tree counts, up to a group that ignores its parents.
TEST(CanvasGroup, InteractableComesFromEveryGroupAboveUpToOneThatIgnoresParents) {
    struct Case {
        bool outer, inner, innerIgnoresParents, interactable;
    };
    // An inner group that ignores its parents drops the outer flag, so false, true, true is
    // interactable. Its own flag still counts, so true, false, true is not.
    for (Case c : {Case{true, true, false, true}, Case{false, true, false, false}, Case{true, false, false, false},
                   Case{false, true, true, true}, Case{true, false, true, false}}) {
        UiWorld w;
        auto flag = [](bool b) { return b ? std::string("true") : std::string("false"); };
        w.Load("[" + kLog + "," +
               CanvasWith(Element(
                   "Outer", {0, 0}, {800, 600}, R"({"type": "CanvasGroup", "interactable": )" + flag(c.outer) + "}",
                   Element("Panel", {0, 0}, {800, 600},
                           R"({"type": "CanvasGroup", "interactable": )" + flag(c.inner) +
                               R"(, "ignoreParentGroups": )" + flag(c.innerIgnoresParents) + "}",
                           Element("Button", {0, 0}, {200, 80}, ImageC() + R"(, {"type": "Button", "onClick": [
                                  {"target": "Log", "component": "Probe", "operation": "Note", "arg": "6"}]})")))) +
               "]");
        Journal().clear();
        w.ClickAt(kCx, kCy);
        EXPECT_EQ(w.Get<Button>("Canvas/Outer/Panel/Button")->IsInteractable(), c.interactable)
            << c.outer << c.inner << c.innerIgnoresParents;
        // The click must agree with IsInteractable: one wired call when it is true, none when it
        // is false.
        EXPECT_EQ(Journal().size(), c.interactable ? 1u : 0u);
    }
}

TEST(Button, TintFollowsHoverPressAndSelectionInUnscaledTime) {
    UiWorld w;
    w.Load(ButtonScene());
    auto* button = w.Get<Button>("Canvas/Panel/Button");
    auto* image = w.Get<Image>("Canvas/Panel/Button");
    Time::SetTimeScale(0);  // the pause menu's buttons still react
    // Ten frames of 1/60 s, about 0.17 s, let the tint arrive at its target; a check straight
    // after the event could catch it on the way.
    auto settle = [&] {
        for (int i = 0; i < 10; ++i) w.Frame();
    };
    w.MoveTo(kCx, kCy);
    settle();
    ExpectColor(image->tint, button->highlightedColor, "hovered");
    w.Press();
    settle();
    ExpectColor(image->tint, button->pressedColor, "pressed");
    w.Release();
    w.MoveTo(10, 10);
    settle();
    // The press selected it; the selection look stays until something else is pressed or it is cleared.
    EXPECT_EQ(EventSystem::CurrentSelectedObject(), &button->Object());
    ExpectColor(image->tint, button->selectedColor, "selected");
    EventSystem::SetSelectedObject(nullptr);
    settle();
    ExpectColor(image->tint, button->normalColor, "normal");

    // Selects the button again, so that the press on empty space has a selection to clear.
    w.ClickAt(kCx, kCy);
    w.MoveTo(10, 10);
    w.Press();  // a press on nothing clears the selection
    EXPECT_EQ(EventSystem::CurrentSelectedObject(), nullptr);
    // The scale is set on Time and not on this world, so it goes back to 1 for tests that run
    // later in the same process.
    Time::SetTimeScale(1);
}

// A slider from 0 to 2 on a 200-unit track at the screen centre (x 860..1060), authored at 5.
std::string SliderScene(const std::string& extra = "") {
    // Anchors from 0 to 1 with no size delta make both areas as large as the slider. An anchor x
    // inside them is therefore the share of the track: 0.25 lies at 860 + 0.25 x 200 = 910.
    std::string stretch = R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})";
    std::string fillArea =
        R"({"name": "Fill Area", "components": [)" + stretch +
        R"(], "children": [{"name": "Fill", "components": [{"type": "RectTransform", "sizeDelta": [0, 0]}, )" +
        ImageC(false) + "]}]}";
    // The handle is 20 wide about its anchor and, unlike the fill, its image is a raycast target,
    // so it can be gripped even where it sticks out past the track.
    std::string handleArea =
        R"({"name": "Handle Slide Area", "components": [)" + stretch +
        R"(], "children": [{"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [20, 0]}, )" +
        ImageC() + "]}]}";
    // The extra text lands inside the Slider's own JSON object, after its last field, so it must
    // begin with a comma. The dynamic call hands Count the slider's new value in place of a fixed
    // argument.
    return "[" + kLog + "," +
           CanvasWith(Element("Slider", {0, 0}, {200, 20},
                              ImageC() + R"(, {"type": "Slider", "minValue": 0,
               "maxValue": 2, "value": 5, "fillRect": "Canvas/Slider/Fill Area/Fill",
               "handleRect": "Canvas/Slider/Handle Slide Area/Handle", "onValueChanged": [
               {"target": "Log", "component": "Probe", "operation": "Count", "dynamic": true}])" +
                                  extra + "}",
                              fillArea + "," + handleArea)) +
           "]";
}

TEST(Slider, ValueIsClampedRoundedAndAnnouncedOncePerChange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // Whole-number cases round to the nearest: 3.4 gives 3 and 3.6 gives 4. NAN compares false
    // with every bound and must still end at the minimum; the range from -1 makes that distinct
    // from a plain 0.
    const Case cases[] = {
        {0, 2, false, 2.5f, 2}, {0, 2, false, -1, 0},   {0, 2, false, 0.75f, 0.75f}, {0, 10, true, 3.4f, 3},
        {0, 10, true, 3.6f, 4}, {0, 10, true, 0.4f, 0}, {-1, 1, false, NAN, -1},
    };
    for (const auto& c : cases) {
        UiWorld w;
        w.Load(SliderScene());
        auto* slider = w.Get<Slider>("Canvas/Slider");
        slider->SetValueWithoutNotify(0.5f);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        // Read only after the range and rounding are set, since these may move the starting 0.5.
        // Whether setting 0.4 counts as a change to 0 depends on where that left the value.
        float before = slider->Value();
        std::vector<float> heard;
        // Added after the setup calls, so changes they make are not heard.
        slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.expected) << "set " << c.set;
        if (before == c.expected) EXPECT_THAT(heard, IsEmpty()) << "set " << c.set;
        else EXPECT_THAT(heard, ElementsAre(c.expected)) << "set " << c.set;
        heard.clear();
        slider->SetValue(c.set);  // the same value again: silence
        EXPECT_THAT(heard, IsEmpty());
    }
}

TEST(Slider, AuthoredValueIsClampedAndDraggingSetsTheValue) {
    UiWorld w;
    w.Load(SliderScene());
    auto* slider = w.Get<Slider>("Canvas/Slider");
    auto* fill = w.Get<RectTransform>("Canvas/Slider/Fill Area/Fill");
    // The authored 5 is above the maximum of 2; the fill then spans the whole track.
    EXPECT_FLOAT_EQ(slider->Value(), 2);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
    EXPECT_THAT(Journal(), IsEmpty());  // loading announces nothing

    // (910 - 860) / 200 = 0.25 of the range 0 to 2 gives 0.5, and the fill's right anchor is the
    // same share.
    w.MoveTo(910, kCy);  // a quarter along the track
    w.Press();
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
    w.MoveTo(1200, kCy);  // past the end, no drag threshold
    EXPECT_FLOAT_EQ(slider->Value(), 2);
    w.Release();
    // One call for the press and one for the drag; the release changes no value and adds none.
    EXPECT_THAT(Journal(), ElementsAre("Log:Count(0.500000)", "Log:Count(2.000000)"));

    // Pressing on the handle keeps the grip point: no jump, then the handle follows the pointer.
    Journal().clear();
    // At value 2 the handle's centre is at x 1060 and it reaches to 1070, so 1065 grips it 5
    // pixels right of centre. Moving to 1015 puts the centre at 1010, which is 150 / 200 = 0.75 of
    // the track, or 1.5.
    w.MoveTo(1065, kCy);
    w.Press();
    EXPECT_FLOAT_EQ(slider->Value(), 2);
    w.MoveTo(1015, kCy);
    EXPECT_FLOAT_EQ(slider->Value(), 1.5f);
    auto handle = w.Get<RectTransform>("Canvas/Slider/Handle Slide Area/Handle");
    // Both anchors move together, so the handle keeps its width instead of stretching as the fill
    // does.
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(handle->anchorMax.x, 0.75f);
    w.Release();

    // A press at 910 would set 0.5 on an interactable slider; here the value has to stay at 1.5.
    slider->SetInteractable(false);
    w.MoveTo(910, kCy);
    w.Press();
    w.Release();
    EXPECT_FLOAT_EQ(slider->Value(), 1.5f);
}

TEST(Image, FillAmountIsClampedAndCutsTheQuad) {
    UiWorld w;
    w.Load("[" +
           CanvasWith(Element("Bar", {0, 0}, {400, 100}, R"({"type": "Image", "imageType": 2, "fillAmount": 3})")) +
           "]");
    auto* image = w.Get<Image>("Canvas/Bar");
    // The 3 in the scene is clamped on loading, just as the setter clamps -0.5 to 0.
    EXPECT_FLOAT_EQ(image->FillAmount(), 1);
    image->SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0);
    Draw2D draw;
    w.ui.RecordDraw(draw);
    // An amount of 0 leaves no quad at all, not one of zero width.
    EXPECT_THAT(draw.Quads(), IsEmpty());

    image->SetFillAmount(0.25f);
    struct Case {
        int origin;
        float left, right, uvLeft, uvRight;
    };
    // The bar spans x 760 to 1160, so a quarter is 100 pixels. Origin 0 keeps the left end with u
    // from 0 to 0.25, origin 1 the right end with u from 0.75 to 1: the picture is cut, not
    // squeezed.
    for (const Case& c : {Case{0, 760, 860, 0, 0.25f}, Case{1, 1060, 1160, 0.75f, 1}}) {
        image->fillOrigin = c.origin;
        // Drops the quads of the pass before, so the count of one is for this origin alone.
        draw.Clear();
        w.ui.RecordDraw(draw);
        ASSERT_EQ(draw.Quads().size(), 1u);
        const Quad2D& q = draw.Quads()[0];
        EXPECT_FLOAT_EQ(q.corners[0].x, c.left);
        EXPECT_FLOAT_EQ(q.corners[2].x, c.right);
        EXPECT_FLOAT_EQ(q.uvs[0].x, c.uvLeft);
        EXPECT_FLOAT_EQ(q.uvs[2].x, c.uvRight);
    }
}

TEST(CanvasGroup, AlphaMultipliesDownTheTreeInDrawOrder) {
    UiWorld w;
    // The three pictures differ only in size, 10, 20 and 30, so a quad's width tells which one it
    // is.
    std::string pic = R"({"type": "Image", "color": [1, 1, 1, 0.8]})";
    w.Load("[" +
           CanvasWith(Element("Outer", {0, 0}, {400, 400}, R"({"type": "CanvasGroup", "alpha": 0.5})",
                              Element("Inner", {0, 0}, {300, 300}, R"({"type": "CanvasGroup", "alpha": 0.5})",
                                      Element("A", {0, 0}, {10, 10}, pic)) +
                                  "," +
                                  Element("Alone", {0, 0}, {300, 300},
                                          R"({"type": "CanvasGroup", "alpha": 0.5, "ignoreParentGroups": true})",
                                          Element("B", {0, 0}, {20, 20}, pic)) +
                                  "," +
                                  Element("Hidden", {0, 0}, {300, 300}, R"({"type": "CanvasGroup", "alpha": 0})",
                                          Element("C", {0, 0}, {30, 30}, pic)))) +
           "]");
    Draw2D draw;
    w.ui.RecordDraw(draw);
    // A gets 0.8 x 0.5 x 0.5 = 0.2. B's group ignores Outer, so it gets 0.8 x 0.5 = 0.4. C is
    // under alpha 0 and leaves no quad.
    ASSERT_EQ(draw.Quads().size(), 2u);
    EXPECT_FLOAT_EQ(draw.Quads()[0].corners[2].x - draw.Quads()[0].corners[0].x, 10);  // A first, then B
    EXPECT_NEAR(draw.Quads()[0].color.a, 0.2f, 1e-5f);
    EXPECT_NEAR(draw.Quads()[1].color.a, 0.4f, 1e-5f);

    w.Get<CanvasGroup>("Canvas/Outer")->SetAlpha(2);  // clamped to 1
    draw.Clear();
    w.ui.RecordDraw(draw);
    // A is now 0.8 x 1 x 0.5 = 0.4; an unclamped 2 would give 0.8.
    EXPECT_NEAR(draw.Quads()[0].color.a, 0.4f, 1e-5f);
}

TEST(EventTrigger, SceneEntriesThenRunTimeHandlersPerEventKind) {
    UiWorld w;
    w.Load("[" + kLog + "," +
           CanvasWith(Element("Portrait", {0, 0}, {200, 200}, ImageC() + R"(, {"type": "EventTrigger", "triggers": [
               {"eventID": 0, "callback": [{"target": "Log", "component": "Probe", "operation": "Note", "arg": "enter"}]}]})")) +
           "]");
    auto* trigger = w.Get<EventTrigger>("Canvas/Portrait");
    trigger->AddListener(EventTriggerType::PointerEnter, [](PointerEventData&) { Journal().push_back("enter"); });
    // The returned id is what RemoveListener needs later to take out this handler and leave the
    // other one.
    int click = trigger->AddListener(EventTriggerType::PointerClick, [](PointerEventData& e) {
        Journal().push_back(e.button == MouseButton::Left ? "click" : "other click");
    });
    w.ClickAt(kCx, kCy);
    // Leaves the portrait, so that the second ClickAt enters it again and journals both enter
    // lines a second time.
    w.MoveTo(10, 10);
    EXPECT_THAT(Journal(), ElementsAre("Log:Note(enter)", "enter", "click"));
    trigger->RemoveListener(click);
    Journal().clear();
    w.ClickAt(kCx, kCy);
    EXPECT_THAT(Journal(), ElementsAre("Log:Note(enter)", "enter"));
}

}  // namespace
}  // namespace kv::test
