#include "tests/ui/UiFixture.h"

#include "engine/audio/Audio.h"
#include "engine/render/Draw2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace kv::test {
namespace {

// Screen centre at 1920 x 1080: canvas position (0, 0).

struct HitCase {
    const char* name;
    std::string objects;
    const char* expected;  // path of the hit target, "" for none
};

TEST(HitTest, FrontmostTargetWinsUnderTheUsualRules) {
    const std::string back = Element("Back", {0, 0}, {400, 400}, ImageC());
    const HitCase cases[] = {
        {"later sibling is on top", "[" + CanvasWith(back + "," + Element("Front", {0, 0}, {200, 200}, ImageC())) + "]",
         "Canvas/Front"},
        {"child is over its parent",
         "[" + CanvasWith(Element("Back", {0, 0}, {400, 400}, ImageC(), Element("Child", {0, 0}, {50, 50}, ImageC()))) +
             "]",
         "Canvas/Back/Child"},
        {"full-screen blocker swallows what is below",
         "[" +
             CanvasWith(
                 back + "," +
                 R"({"name": "Blocker", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                              "sizeDelta": [0, 0]}, {"type": "Image", "color": [0, 0, 0, 0]}]})") +
             "]",
         "Canvas/Blocker"},
        {"raycast target off lets the pointer through",
         "[" + CanvasWith(back + "," + Element("Glass", {0, 0}, {600, 600}, ImageC(false))) + "]", "Canvas/Back"},
        {"group that blocks no raycasts lets the pointer through",
         "[" +
             CanvasWith(back + "," +
                        Element("Group", {0, 0}, {600, 600},
                                R"({"type": "CanvasGroup", "blocksRaycasts": false}, )" + ImageC(),
                                Element("Inner", {0, 0}, {100, 100}, ImageC()))) +
             "]",
         "Canvas/Back"},
        {"inactive element is skipped",
         "[" + CanvasWith(back + "," + Element("Off", {0, 0}, {600, 600}, ImageC(), "", false)) + "]", "Canvas/Back"},
        {"disabled image is skipped",
         "[" +
             CanvasWith(back + "," +
                        Element("Disabled", {0, 0}, {600, 600}, R"({"type": "Image", "enabled": false})")) +
             "]",
         "Canvas/Back"},
        {"element scaled to nothing is skipped",
         "[" + CanvasWith(back + "," + R"({"name": "Popup", "scale": [0, 0, 0], "components": [{"type": "RectTransform",
              "sizeDelta": [600, 600]}, {"type": "Image"}]})") +
             "]",
         "Canvas/Back"},
        {"higher sort order canvas is on top whatever the scene order",
         "[" + CanvasWith(Element("Top", {0, 0}, {100, 100}, ImageC()), 5, "High") + "," + CanvasWith(back, 0, "Low") +
             "]",
         "High/Top"},
        {"nothing there", "[" + CanvasWith(Element("Far", {800, 0}, {100, 100}, ImageC())) + "]", ""},
    };
    for (const auto& c : cases) {
        UiWorld w;
        w.Load(c.objects);
        SceneObject* hit = w.ui.Raycast({kCx, kCy});
        EXPECT_EQ(hit ? hit->Path() : "", c.expected) << c.name;
    }
}

const std::string kTwoCells =
    "[" +
    CanvasWith(Element("Grid", {0, 0}, {600, 200}, ProbeC("Grid"),
                       Element("A", {-200, 0}, {100, 100}, ImageC() + "," + ProbeC("A"),
                               Element("Letter", {0, 0}, {40, 40}, ImageC())) +
                           "," + Element("B", {200, 0}, {100, 100}, ImageC() + "," + ProbeC("B")))) +
    "]";
// Grid has no graphic of its own: only the cells take the pointer.

TEST(PointerEvents, EnterAndExitFollowTheHoveredChain) {
    UiWorld w;
    w.Load(kTwoCells);
    w.MoveTo(kCx - 200, kCy);  // onto A's letter: A and Grid are entered, leaf first
    EXPECT_THAT(Journal(), ElementsAre("A:Enter", "Grid:Enter"));
    Journal().clear();
    w.MoveTo(kCx - 230, kCy);  // still inside A, off the letter: nothing changes for receivers
    w.MoveTo(kCx + 200, kCy);  // to B: the common parent Grid stays entered
    EXPECT_THAT(Journal(), ElementsAre("A:Exit", "B:Enter"));
    Journal().clear();
    w.MoveTo(10, 10);
    EXPECT_THAT(Journal(), ElementsAre("B:Exit", "Grid:Exit"));
}

TEST(PointerEvents, ReleaseGoesToThePressedElementAndClicksOnlyOverIt) {
    UiWorld w;
    w.Load(kTwoCells);
    // Pressed on A's letter (no receiver of its own): A takes the press.
    w.ClickAt(kCx - 200, kCy);
    EXPECT_THAT(Journal(), ElementsAre("A:Enter", "Grid:Enter", "A:Down", "A:Up", "A:Click"));

    Journal().clear();
    w.Press();
    w.MoveTo(kCx + 200, kCy);
    w.Release();
    // The word-search rule: B is entered while held, but the release goes to A, with no click.
    EXPECT_THAT(Journal(), ElementsAre("A:Down", "A:Exit", "B:Enter", "A:BeginDrag", "A:Drag", "A:Up", "A:EndDrag"));

    Journal().clear();
    w.MoveTo(kCx - 200, kCy);
    w.Press();
    w.MoveTo(10, 10);
    w.MoveTo(kCx - 200, kCy);
    w.Release();
    // Leaving and coming back before the release still clicks.
    EXPECT_THAT(Journal(), ::testing::Contains("A:Click"));

    Journal().clear();
    w.MoveTo(10, 10);
    w.Press();
    w.MoveTo(kCx + 200, kCy);
    w.Release();
    // A press on nothing gives the later release to nobody.
    EXPECT_THAT(Journal(), ElementsAre("A:Exit", "Grid:Exit", "B:Enter", "Grid:Enter"));
}

TEST(PointerEvents, PressAndReleaseBetweenTwoFramesStillClick) {
    UiWorld w;
    w.Load(kTwoCells);
    w.MoveTo(kCx + 200, kCy);
    Journal().clear();
    w.runtime.GetInput().SetMouseButton(0, true);
    w.runtime.GetInput().SetMouseButton(0, false);
    w.Frame();
    EXPECT_THAT(Journal(), ElementsAre("B:Down", "B:Up", "B:Click"));
}

// Fast clicks on a slow frame: the held button was released and pressed again since the last pass.
TEST(PointerEvents, AReleaseAndANewPressInOneFrameFinishTheOldClickFirst) {
    UiWorld w;
    w.Load(kTwoCells);
    w.MoveTo(kCx + 200, kCy);
    w.Press();
    Journal().clear();
    w.runtime.GetInput().SetMouseButton(0, false);
    w.runtime.GetInput().SetMouseButton(0, true);
    w.Frame();
    EXPECT_THAT(Journal(), ElementsAre("B:Up", "B:Click", "B:Down"));
    Journal().clear();
    w.Release();
    EXPECT_THAT(Journal(), ElementsAre("B:Up", "B:Click"));
}

// The interface runs before the sound system in a frame: a one-shot started by a click is heard
// from that frame on, from its first sample, and lasts its whole length.
TEST(PointerEvents, AOneShotStartedByAClickPlaysFromThatFrameForItsWholeLength) {
    UiWorld w;
    AudioSystem audio;
    w.runtime.AddSystem(&audio);
    RegisterAudioComponents();
    w.Load(kTwoCells);
    auto click = AudioClip::Silent("Click", 0.5);
    auto* source = w.Find("Canvas")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    w.MoveTo(kCx + 200, kCy);
    w.Press();
    w.runtime.GetInput().SetMouseButton(0, false);
    auto* cell = w.Find("Canvas/Grid/B");
    ASSERT_TRUE(cell);
    int heard = 0;
    struct OnClick : Component {
        std::function<void()> run;
        void OnPointerClick(PointerEventData&) override { run(); }
        bool HandlesPointerEvents() const override { return true; }
    };
    cell->AddComponent<OnClick>()->run = [&] {
        source->PlayOneShot(click.get());
        ++heard;
    };
    w.Frame();  // the click's frame
    ASSERT_EQ(heard, 1);
    ASSERT_EQ(audio.LastFrame().size(), 1u) << "submitted in the click's own frame";
    EXPECT_EQ(audio.LastFrame()[0].position, 0.0);
    for (int i = 0; i < 29; ++i) w.Frame();
    EXPECT_TRUE(source->IsPlaying()) << "29 frames after: 0.483 s of 0.5";
    w.Frame();
    EXPECT_FALSE(source->IsPlaying());
}

TEST(PointerEvents, DragBeginsPastTheThresholdAndEndsAfterTheRelease) {
    UiWorld w;
    w.Load(kTwoCells);
    w.MoveTo(kCx + 200, kCy);
    Journal().clear();
    w.Press();
    w.MoveTo(kCx + 205, kCy);  // 5 pixels: below the threshold
    EXPECT_THAT(Journal(), ElementsAre("B:Down"));
    w.MoveTo(kCx + 215, kCy);
    w.MoveTo(kCx + 220, kCy + 5);
    w.Frame();  // no movement: no drag event
    w.Release();
    EXPECT_THAT(Journal(), ElementsAre("B:Down", "B:BeginDrag", "B:Drag", "B:Drag", "B:Up", "B:Click", "B:EndDrag"));
    const PointerEventData& p = w.ui.Pointer();
    EXPECT_FALSE(p.dragging);
    EXPECT_FALSE(p.pointerPress);
}

TEST(PointerEvents, EachMouseButtonHasItsOwnPress) {
    UiWorld w;
    w.Load(kTwoCells);
    w.MoveTo(kCx - 200, kCy);
    Journal().clear();
    w.Press(1);
    w.MoveTo(kCx + 200, kCy);
    w.Press(0);
    w.Release(1);  // right button: goes to A, where it was pressed
    w.Release(0);
    EXPECT_THAT(Journal(), ElementsAre("A:Down", "A:Exit", "B:Enter", "A:BeginDrag", "A:Drag", "B:Down", "A:Up",
                                       "A:EndDrag", "B:Up", "B:Click"));
}

TEST(PointerEvents, DeactivatedAndLockedPointerRules) {
    UiWorld w;
    w.Load(kTwoCells);
    w.MoveTo(kCx - 200, kCy);
    w.Press();
    Journal().clear();
    w.Find("Canvas/Grid/A")->SetActive(false);
    w.Release();
    // A's receivers are inactive: no exit and no release reach them; the pointer has left Grid.
    EXPECT_THAT(Journal(), ElementsAre("Grid:Exit"));

    Journal().clear();
    w.Find("Canvas/Grid/A")->SetActive(true);
    w.runtime.SetCursor(CursorLockMode::Locked, false);
    // A locked cursor points at the screen centre, where nothing takes the pointer.
    w.MoveTo(kCx - 200, kCy);
    EXPECT_FLOAT_EQ(w.ui.Pointer().position.x, kCx);
    EXPECT_FLOAT_EQ(w.ui.Pointer().position.y, kCy);
    EXPECT_FALSE(w.ui.Pointer().pointerEnter);
}

TEST(ClickPath, ClicksThroughTheEventCode) {
    UiWorld w;
    w.Load(kTwoCells);
    std::string error;
    ASSERT_TRUE(w.ui.ClickPath("Canvas/Grid/B", &error)) << error;
    EXPECT_THAT(Journal(), ElementsAre("B:Enter", "Grid:Enter", "B:Down", "B:Up", "B:Click"));
    // The pointer stays there, as a real mouse would.
    Journal().clear();
    w.Frame();
    EXPECT_THAT(Journal(), IsEmpty());
    // A click on A lands on its letter, a descendant: fine.
    ASSERT_TRUE(ClickPath("Canvas/Grid/A", &error)) << error;

    // The debug outlines show the three pointer targets, four edges each.
    Draw2D outlines;
    w.ui.RecordDebugOutlines(outlines);
    EXPECT_EQ(outlines.Quads().size(), 12u);
}

TEST(ClickPath, ExplainsWhyAnElementCannotBeClicked) {
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"Canvas/Missing", "no object at \"Canvas/Missing\""},
        {"Canvas/Hidden/Button", "\"Canvas/Hidden/Button\" is inactive"},
        {"Canvas/Under", "\"Canvas/Under\" is covered by \"Canvas/Cover\""},
        {"Canvas/Empty", "nothing takes the pointer"},
        {"World", "\"World\" is not under a canvas"},
        {"Canvas/Away", "is off the screen"},
    };
    UiWorld w;
    w.Load("[" +
           CanvasWith(
               Element("Hidden", {0, 0}, {100, 100}, ImageC(), Element("Button", {0, 0}, {50, 50}, ImageC()), false) +
               "," + Element("Under", {300, 0}, {100, 100}, ImageC()) + "," +
               Element("Cover", {300, 0}, {200, 200}, ImageC()) + "," + Element("Empty", {-300, 0}, {100, 100}) + "," +
               Element("Away", {2000, 0}, {100, 100}, ImageC())) +
           R"(, {"name": "World"}])");
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(w.ui.ClickPath(c.path, &error)) << c.path;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.path;
    }
    std::string error;
    w.runtime.SetCursor(CursorLockMode::Locked, false);
    EXPECT_FALSE(w.ui.ClickPath("Canvas/Cover", &error));
    EXPECT_THAT(error, HasSubstr("cursor is locked"));
}

}  // namespace
}  // namespace kv::test
