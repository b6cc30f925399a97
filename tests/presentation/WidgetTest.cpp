/*
 * Drives popups, button effects, ending-screen fades, one-time hints and a video image through the
 * real interface and input code. Each test loads a JSON canvas, steps frames or moves the mouse,
 * then compares scale, colour, active state, play counts or log lines with values worked out from
 * the component's tuning. Pointer positions are screen pixels, and the tests take one canvas unit
 * as one pixel with the canvas centre at (960, 540). Tolerances are mostly stated in frames, since
 * an effect can only start or advance on a frame boundary.
 */
#include "engine/render/Texture.h"
#include "engine/timeline/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/ButtonAudioPlayer.h"
#include "game/presentation/ButtonScaleAndFadeEffect.h"
#include "game/presentation/ImageAlphaBlink.h"
#include "game/presentation/TutorialMessageOnce.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/presentation/PresentationFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

// Screen pixels of an element at anchored position (x, y) on the 1920 x 1080 canvas.
constexpr float kCentreX = 960, kCentreY = 540;

// ------------------------------------------------------------------------------ popups

// The scale a popup with PopupUIAnimator (0.3 s, 1.1) and PopupAutoHide (wait 4 s, 0.3 s, 1.1)
// should show `s` seconds after activation.
float PopupCurve(float s) {
    // Not activated yet. The pieces below meet at their ends, so the curve has no jumps.
    if (s < 0) return 0;
    // First half of the pop-in, from 0 up to the 1.1 overshoot: at 0.075 s the scale is 0.55.
    if (s < 0.15f) return 1.1f * s / 0.15f;
    // Second half, settling from 1.1 to 1: at 0.225 s the scale is 1.05.
    if (s < 0.3f) return 1.1f - 0.1f * (s - 0.15f) / 0.15f;
    // The 4 s wait counts from activation, not from the end of the pop-in.
    if (s < 4) return 1;
    // The hide mirrors the pop-in, first swelling back to 1.1: at 4.075 s the scale is 1.05.
    if (s < 4.15f) return 1 + 0.1f * (s - 4) / 0.15f;
    // Then it shrinks from 1.1 to nothing: at 4.225 s the scale is 0.55.
    if (s < 4.3f) return 1.1f * (1 - (s - 4.15f) / 0.15f);
    return 0;
}

// True if `scale` is what the curve shows within one frame of `s` (phases begin on frame boundaries).
bool OnCurve(float s, float scale) {
    // The steepest part changes by 1.1 / 0.15 = 7.3 per second, or 0.12 in one frame, so comparing
    // at a single time would be too strict. Steps of a sixteenth of a frame move the curve by less
    // than 0.008, which leaves no gap at a tolerance of 0.01.
    for (float t = s - kFrame; t <= s + kFrame; t += kFrame / 16)
        if (std::abs(PopupCurve(t) - scale) < 0.01f) return true;
    return false;
}

// The popup starts inactive, so neither sequence runs until a test activates it. Only the wait is
// set here; the remaining values in PopupCurve() rely on the components' defaults.
std::string PopupScene() {
    return "[" +
           Canvas(Element("Popup", {0, 0}, {400, 300},
                          R"({"type": "PopupUIAnimator"}, {"type": "PopupAutoHide", "waitDuration": 4})", "", false)) +
           "]";
}

// Runs frames while the popup is active (at most `seconds`), checking each frame against the curve.
// Returns the seconds since `activatedAt` when it deactivated itself, or -1.
float FollowPopup(PresentationWorld& w, double activatedAt, double seconds) {
    SceneObject* popup = w.Find("Canvas/Popup");
    double end = Time::GameTime() + seconds;
    while (Time::GameTime() < end) {
        w.Frames(1);
        float s = static_cast<float>(Time::GameTime() - activatedAt);
        // Tested before the curve, so the frame that hides the popup ends the run instead of being
        // compared.
        if (!popup->ActiveSelf()) return s;
        EXPECT_TRUE(OnCurve(s, w.Scale("Canvas/Popup"))) << "at " << s << " s: scale " << w.Scale("Canvas/Popup");
    }
    // Still active at the time limit; -1 is far from any expected hide time, so the caller's check
    // fails.
    return -1;
}

TEST(Popup, PopsInHoldsThenSwellsShrinksAndDeactivates) {
    PresentationWorld w;
    w.Load(PopupScene());
    w.Frames(3);
    // Taken before activation, so the measured times include any wait for the first frame.
    double at = Time::GameTime();
    w.Find("Canvas/Popup")->SetActive(true);
    // The scale must drop to 0 within the activation itself; otherwise the popup could show at
    // full size for one frame.
    EXPECT_EQ(w.Scale("Canvas/Popup"), 0.0f);
    float hiddenAt = FollowPopup(w, at, 5);
    // The nominal end is 4 + 0.3 s. Several phases follow each other and each can lose part of a
    // frame, hence the wider slack.
    EXPECT_NEAR(hiddenAt, 4.3f, 2.5f * kFrame);
    EXPECT_EQ(w.Scale("Canvas/Popup"), 0.0f);
}

TEST(Popup, ActivatingAgainRestartsBothSequences) {
    PresentationWorld w;
    w.Load(PopupScene());
    w.Frames(1);
    SceneObject* popup = w.Find("Canvas/Popup");
    popup->SetActive(true);
    // Past the pop-in but a second before the hide, so the first wait is still pending when the
    // popup is switched off.
    w.RunFor(3);
    // Hidden and shown again 3 s in: the pop-in starts from 0 and the 4 s wait starts over.
    popup->SetActive(false);
    w.Frames(1);
    double again = Time::GameTime();
    popup->SetActive(true);
    EXPECT_EQ(w.Scale("Canvas/Popup"), 0.0f);
    // A first wait that survived would hide the popup about a second from now instead of after the
    // full 4.3 s.
    EXPECT_NEAR(FollowPopup(w, again, 5), 4.3f, 2.5f * kFrame);
    // A third activation after the hide pops in from 0 again (the hide left the scale at 0).
    popup->SetActive(true);
    // Longer than the 0.3 s pop-in and well short of the next hide.
    w.RunFor(0.5);
    EXPECT_FLOAT_EQ(w.Scale("Canvas/Popup"), 1.0f);
}

// ---------------------------------------------------------------------- zero durations

struct ZeroCase {
    const char* name;
    // JSON components placed on the element "E", separated by commas.
    std::string components;
    // Called after three frames with the world that holds "E".
    std::function<void(PresentationWorld&)> check;
};

TEST(ZeroDuration, CompletesAtOnceWithoutDividingByZero) {
    // Each check names the effect's end state. A 0 / 0 in the progress would give NaN, which fails
    // every one of these number comparisons.
    const ZeroCase cases[] = {
        {"pop-in", R"({"type": "PopupUIAnimator", "duration": 0})",
         [](PresentationWorld& w) { EXPECT_FLOAT_EQ(w.Scale("Canvas/E"), 1.0f); }},
        {"auto-hide", R"({"type": "PopupAutoHide", "waitDuration": 0, "animationDuration": 0})",
         [](PresentationWorld& w) {
             EXPECT_FALSE(w.Find("Canvas/E")->ActiveSelf());
             // Even with no time to animate, the shrink's final scale must be applied before
             // hiding.
             EXPECT_EQ(w.Scale("Canvas/E"), 0.0f);
         }},
        {"fade-in", R"({"type": "Image"}, {"type": "UIFadeInOnStart", "targetGraphic": "Canvas/E", "fadeDuration": 0})",
         [](PresentationWorld& w) { EXPECT_EQ(w.Get<Image>("Canvas/E")->color.a, 1.0f); }},
        {"width", R"({"type": "UIWidthChanger", "targetRect": "Canvas/E", "duration": 0})",
         [](PresentationWorld& w) { EXPECT_EQ(w.Get<RectTransform>("Canvas/E")->Width(), 300.0f); }},
    };
    // "E" is built 50 wide and the width case sets no target, so its 300 has to come from the
    // component's default.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PresentationWorld w;
        w.Load("[" + Canvas(Element("E", {0, 0}, {50, 50}, c.components)) + "]");
        // A few frames leave room for effects that start or finish on a later frame than the load.
        w.Frames(3);
        c.check(w);
    }
}

// ------------------------------------------------------------------------------ button sounds

TEST(ButtonHoverSound, HoverAtMostEveryTenthSecondAndSilentAfterTheFirstClick) {
    PresentationWorld w;
    w.Clip("CLICK", 0.05);
    w.Clip("KARVALE ESCAPE", 1);
    w.Load("[" +
           Canvas(Element("Start", {0, 0}, {200, 100},
                          R"({"type": "Image"}, {"type": "Button"}, {"type": "AudioSource"},
                             {"type": "ButtonHoverSound", "hoverSound": "CLICK", "clickSound": "KARVALE ESCAPE"})")) +
           "]");
    w.Frames(1);
    // Leaves for the corner first, so the second move always enters the button afresh. Each move
    // runs one frame.
    auto hover = [&] {
        w.MoveTo(10, 10);
        w.MoveTo(kCentreX, kCentreY);
    };
    hover();
    EXPECT_EQ(w.Count("CLICK"), 1);
    hover();  // two frames later: too soon
    EXPECT_EQ(w.Count("CLICK"), 1);
    // Brings the time since the first sound past the 0.1 s limit.
    w.RunFor(0.1);
    hover();
    EXPECT_EQ(w.Count("CLICK"), 2);
    // The pointer is still on the button from the last hover, so the click lands there.
    w.Click();
    EXPECT_EQ(w.Count("KARVALE ESCAPE"), 1);
    // From now on nothing, hover or click, until the button is enabled again.
    w.RunFor(0.5);
    hover();
    w.Click();
    EXPECT_EQ(w.Count("CLICK"), 2);
    EXPECT_EQ(w.Count("KARVALE ESCAPE"), 1);
    // Switching the object off and on is what enables the button again and lifts the silence.
    w.Find("Canvas/Start")->SetActive(false);
    w.Find("Canvas/Start")->SetActive(true);
    hover();
    EXPECT_EQ(w.Count("CLICK"), 3);
}

std::string TwoButtonScene(const std::string& player) {
    // A covers x from -400 to -200 and B from 200 to 400 around the centre, leaving a gap between
    // them. The player sits on a separate object after its AudioSource, so it has to watch the
    // buttons from outside.
    return "[" +
           Canvas(Element("A", {-300, 0}, {200, 100}, R"({"type": "Image"}, {"type": "Button"})") + ", " +
                  Element("B", {300, 0}, {200, 100}, R"({"type": "Image"}, {"type": "Button"})")) +
           R"(, {"name": "Audio", "components": [{"type": "AudioSource"}, )" + player + "]}]";
}

TEST(ButtonAudioPlayer, HoverOncePerVisitClickEveryTimeWithOverlap) {
    PresentationWorld w;
    w.Clip("KeypadClick", 0.3);
    w.Clip("Switch", 0.3);
    w.Load(TwoButtonScene(R"({"type": "ButtonAudioPlayer", "targetButtons": ["Canvas/A", null, "Canvas/B"],
                              "clickClip": "Switch", "hoverClip": "KeypadClick", "allowOverlap": true})"));
    w.Frames(1);
    SceneObject* a = w.Find("Canvas/A");
    auto* player = w.Get<game::ButtonAudioPlayer>("Audio");
    // All three points lie inside A, so only the first counts as entering it.
    for (float x : {-360.f, -300.f, -250.f}) w.MoveTo(kCentreX + x, kCentreY);  // moving within A
    EXPECT_EQ(w.Count("KeypadClick"), 1);
    EXPECT_TRUE(player->IsHovering(a));
    // Leaving ends the visit, which is what lets the next entry sound again.
    w.MoveTo(10, 10);
    EXPECT_FALSE(player->IsHovering(a));
    w.MoveTo(kCentreX - 300, kCentreY);
    EXPECT_EQ(w.Count("KeypadClick"), 2);
    w.MoveTo(kCentreX + 300, kCentreY);  // straight on to B, while A's sound still plays
    // The moves are one frame apart and the clip lasts 0.3 s, so this hover overlaps the previous
    // one.
    EXPECT_EQ(w.Count("KeypadClick"), 3);
    w.Click();
    // The second click comes while the first clip still plays and must sound as well.
    w.Click();
    EXPECT_EQ(w.Count("Switch"), 2);
    // The null entry in targetButtons is skipped without a warning.
    EXPECT_TRUE(w.logLines.empty());
}

TEST(ButtonAudioPlayer, WithoutOverlapASkippedHoverWaitsForTheNextVisit) {
    PresentationWorld w;
    w.Clip("KeypadClick", 0.05);
    // A full second, long enough to cover the second click and the move to B below.
    w.Clip("Switch", 1);
    // allowOverlap is left out, so this test also fixes its default as off.
    w.Load(TwoButtonScene(R"({"type": "ButtonAudioPlayer", "targetButtons": ["Canvas/A", "Canvas/B"],
                              "clickClip": "Switch", "hoverClip": "KeypadClick"})"));
    w.Frames(1);
    w.MoveTo(kCentreX - 300, kCentreY);
    w.RunFor(0.2);  // the hover sound is over
    w.Click();
    w.Click();  // the click clip still plays: not started again
    EXPECT_EQ(w.Count("Switch"), 1);
    w.MoveTo(kCentreX + 300, kCentreY);  // B while the click clip plays: silent
    // The skipped hover still counts as this visit's one chance, so silence after the clip ends is
    // expected.
    w.RunFor(1.2);                       // still on B after the clip ended: not retried
    EXPECT_EQ(w.Count("KeypadClick"), 1);
    // Only leaving and entering again gives B a new chance.
    w.MoveTo(10, 10);
    w.MoveTo(kCentreX + 300, kCentreY);
    EXPECT_EQ(w.Count("KeypadClick"), 2);
}

TEST(ButtonAudioPlayer, MissingClickClipWarnsAndADestroyedPlayerLeavesButtonsHarmless) {
    PresentationWorld w;
    w.Clip("KeypadClick", 0.05);
    w.Load(TwoButtonScene(R"({"type": "ButtonAudioPlayer", "targetButtons": ["Canvas/A"], "hoverClip": "KeypadClick",
                              "allowOverlap": true})"));
    w.Frames(1);
    w.MoveTo(kCentreX - 300, kCentreY);
    // The click has no clip to play, yet the hover before it must have worked normally.
    w.Click();
    EXPECT_THAT(w.logLines, ElementsAre("[ButtonAudioPlayer] 클릭 오디오 클립이 비어 있습니다."));
    SceneObject::Destroy(w.Find("Audio"));
    // Gives the destruction a frame to complete before the buttons are used again.
    w.Frames(1);
    w.MoveTo(10, 10);
    w.MoveTo(kCentreX - 300, kCentreY);
    w.Click();
    // The same hover and click now do nothing: no sound, no second warning and no call into the
    // destroyed player.
    EXPECT_EQ(w.Count("KeypadClick"), 1);
    EXPECT_EQ(w.logLines.size(), 1u);
}

// ------------------------------------------------------------------------- hover grow effect

TEST(ButtonScaleAndFade, GrowsOnUnscaledTimeAndResetSnapsBackForAHiddenButton) {
    PresentationWorld w;
    w.Load("[" +
           Canvas(Element("Panel", {0, 0}, {1920, 1080}, "",
                          Element("Back", {0, 0}, {200, 100},
                                  R"({"type": "Image"}, {"type": "Button"},
                                     {"type": "ButtonScaleAndFadeEffect", "normalScale": [0.7, 0.7, 0.7],
                                      "highlightedScale": [0.75, 0.75, 0.75], "normalAlpha": 200})"))) +
           "]");
    const char* back = "Canvas/Panel/Back";
    auto* image = w.Get<Image>(back);
    w.Frames(1);
    // The element is built without this scale, so the effect applies its normal look at the start,
    // before any hover.
    EXPECT_FLOAT_EQ(w.Scale(back), 0.7f);
    // normalAlpha is given on a 0 to 255 scale while colours use 0 to 1, so 200 becomes about
    // 0.784.
    EXPECT_FLOAT_EQ(image->color.a, 200 / 255.0f);
    w.runtime.SetTimeScale(0);  // the pause menu
    w.MoveTo(kCentreX, kCentreY);
    // Game time is stopped, so progress here must come from unscaled time. After 60 frames only
    // (5/6)^60, about 0.00002 of the way, is left.
    w.Frames(60);
    EXPECT_NEAR(w.Scale(back), 0.75f, 1e-4f);
    EXPECT_NEAR(image->color.a, 1.0f, 1e-4f);
    // The halfway point after 0.1 s: k = 1/6 per frame, so 1 - (5/6)^6 of the way.
    w.MoveTo(10, 10);
    // MoveTo() already ran one frame, so these five make six, or 0.1 s.
    w.Frames(5);
    // (5/6)^6 is about 0.335, so the scale has come 66.5% of the way back, to about 0.717.
    EXPECT_NEAR(w.Scale(back), 0.75f - 0.05f * (1 - std::pow(5.0f / 6, 6.0f)), 1e-4f);
    // Clicked, then hidden with its panel: it would come back highlighted; the reset snaps it.
    w.MoveTo(kCentreX, kCentreY);
    w.Click();
    w.Find("Canvas/Panel")->SetActive(false);
    // The button is inactive and gets no frames, so the reset must write the values directly
    // instead of starting a fade.
    w.Get<game::ButtonScaleAndFadeEffect>(back)->ResetToNormal();
    EXPECT_FLOAT_EQ(w.Scale(back), 0.7f);
    EXPECT_FLOAT_EQ(image->color.a, 200 / 255.0f);
    // The pointer is moved off before the panel returns, or a new hover would start growing the
    // button again.
    w.MoveTo(10, 10);
    w.Find("Canvas/Panel")->SetActive(true);
    w.Frames(10);
    EXPECT_FLOAT_EQ(w.Scale(back), 0.7f);
}

// ------------------------------------------------------------------------ ending screen fades

TEST(EndingScreen, BarSweepsFromTwoToSixAndPictureAndTitleFadeInFromSixToTen) {
    PresentationWorld w;
    w.Load("[" +
           Canvas(Element("Ending A BG", {0, 0}, {10, 80}, R"({"type": "Image"})") + ", " +
                  Element("Ending A", {0, 0}, {300, 300}, R"({"type": "Image", "color": [0.5, 0.6, 0.7, 1]})") + ", " +
                  Element("Title", {0, 200}, {600, 80}, R"({"type": "Text", "text": "ESCAPE  SUCCESS"})")) +
           R"(, {"name": "Fx", "components": [
                 {"type": "UIWidthChanger", "targetRect": "Canvas/Ending A BG", "startWidth": 0, "targetWidth": 155,
                  "duration": 4, "delay": 2},
                 {"type": "UIFadeInOnStart", "targetGraphic": "Canvas/Ending A", "delayBeforeFade": 6, "fadeDuration": 4},
                 {"type": "UIFadeInOnStart", "targetGraphic": "Canvas/Title", "delayBeforeFade": 6, "fadeDuration": 4}]}])");
    auto* bar = w.Get<RectTransform>("Canvas/Ending A BG");
    auto* picture = w.Get<Image>("Canvas/Ending A");
    auto* title = w.Get<Text>("Canvas/Title");
    // Expected bar width and shared picture and title alpha at a moment of game time.
    struct Sample {
        double at;
        float width, alpha;
    };
    // The bar gains 155 / 4 = 38.75 units a second from 2 s, so 77.5 at 4 s and 151.1 at 5.9 s.
    // The fades gain 0.25 a second from 6 s, so 0.125 at 6.5 s and 0.5 at 8 s.
    const Sample samples[] = {{1, 0, 0},          {4, 77.5f, 0},  {5.9, 151.1f, 0},
                              {6.5, 155, 0.125f}, {8, 155, 0.5f}, {10.1, 155, 1}};
    w.Frames(1);
    for (const Sample& s : samples) {
        // RunFor() takes a span, so the clock is subtracted; the samples must therefore stay in
        // rising order.
        w.RunFor(s.at - Time::GameTime());
        SCOPED_TRACE(s.at);
        // Two frames' worth of movement, about 1.3 units; the alpha checks below allow two frames
        // of fading in the same way.
        EXPECT_NEAR(bar->Width(), s.width, 155 / 4.0f * 2 * kFrame);
        // The picture starts opaque in the scene, so the 0 expected at the first sample shows that
        // the fade hides it during its delay.
        EXPECT_NEAR(picture->color.a, s.alpha, 2 * kFrame / 4);
        EXPECT_NEAR(title->color.a, s.alpha, 2 * kFrame / 4);
    }
    // The sweep must leave the height alone, and the fade must leave red, green and blue alone.
    EXPECT_EQ(bar->Height(), 80.0f);
    EXPECT_EQ(picture->color, Color(0.5f, 0.6f, 0.7f, 1));
}

// ----------------------------------------------------------------------------- startup hint

TEST(StartupUIBlink, ShowsTheHintThenFadesEachEntryFromItsOwnOpacityAndHidesIt) {
    PresentationWorld w;
    w.Load("[" +
           Canvas(Element("Hint", {0, 0}, {400, 200}, "",
                          Element("Move", {0, 50}, {400, 50}, R"({"type": "Text", "color": [1, 1, 1, 0.8]})") + ", " +
                              Element("Keys", {0, -50}, {100, 100}, R"({"type": "Image"})"),
                          false)) +
           R"(, {"name": "Blink", "components": [{"type": "StartupUIBlink", "uiRoot": "Canvas/Hint",
                 "textTargets": ["Canvas/Hint/Move", null], "imageTargets": ["Canvas/Hint/Keys"],
                 "displayDuration": 5, "fadeDuration": 1}]}])");
    // The hint is inactive in the scene, so being active after the first frame is the work of
    // StartupUIBlink.
    SceneObject* hint = w.Find("Canvas/Hint");
    auto* text = w.Get<Text>("Canvas/Hint/Move");
    auto* image = w.Get<Image>("Canvas/Hint/Keys");
    w.Frames(1);
    EXPECT_TRUE(hint->ActiveSelf());
    // Just under the 5 s display time, so neither entry may have begun to fade.
    w.RunFor(4.9);
    EXPECT_FLOAT_EQ(text->color.a, 0.8f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    w.RunFor(0.6);  // halfway through the fade
    // Half of this entry's own 0.8, not half of full opacity; the image beside it goes from 1 to
    // 0.5. The null text target must not disturb either.
    EXPECT_NEAR(text->color.a, 0.4f, 0.8f * 2 * kFrame);
    EXPECT_NEAR(image->color.a, 0.5f, 2 * kFrame);
    // About 6.1 s in, past the 5 + 1 s at which the fade ends.
    w.RunFor(0.6);
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_EQ(text->color.a, 0.0f);
    EXPECT_EQ(image->color.a, 0.0f);
}

// ------------------------------------------------------------------------------ pulsing image

TEST(ImageAlphaBlink, OpaqueAtClockZeroTransparentAtAThirdOfPiWithSpeedThree) {
    PresentationWorld w;
    w.Load("[" + Canvas(Element("Light", {0, 0}, {100, 100}, R"({"type": "Image", "color": [0, 0.7, 0.1, 0.3]},
                  {"type": "ImageAlphaBlink", "targetImage": "Canvas/Light", "blinkSpeed": 3})")) +
           "]");
    auto* image = w.Get<Image>("Canvas/Light");
    // A sine shifted by a quarter turn (1.5707964 is half of pi) and mapped from -1..1 to 0..1. It
    // starts at 1 and reaches 0 when 3t equals pi.
    auto expected = [] { return (std::sin(float(Time::GameTime()) * 3 + 1.5707964f) + 1) * 0.5f; };
    w.Frames(1);
    // One frame into the pulse alpha has dropped by only about 0.0006, which is within this
    // tolerance and far from the scene's 0.3.
    EXPECT_NEAR(image->color.a, 1.0f, 1e-3f);
    EXPECT_EQ(image->color.g, 0.7f);
    while (Time::GameTime() < 3.14159 / 3 - 1e-6) w.Frames(1);
    EXPECT_NEAR(image->color.a, expected(), 1e-5f);
    // Near the bottom the curve is about (3d)^2 / 4 = 2.25 d^2 at a distance d, so being up to one
    // frame off stays under 3 frames squared.
    EXPECT_NEAR(image->color.a, 0.0f, 3 * kFrame * kFrame);  // the bottom of the pulse is flat
}

TEST(ImageAlphaBlink, WithoutAnImageWarnsOnceAndSwitchesItselfOff) {
    PresentationWorld w;
    w.Load(R"([{"name": "Blink", "components": [{"type": "ImageAlphaBlink"}]}])");
    // Three frames would give three warnings if the component kept running after the first.
    w.Frames(3);
    EXPECT_THAT(w.logLines, ElementsAre("ImageAlphaBlink: targetImage가 할당되지 않았습니다."));
    EXPECT_FALSE(w.Get<game::ImageAlphaBlink>("Blink")->Enabled());
}

// ------------------------------------------------------------------------------ item hints

TEST(TutorialMessageOnce, EachKindShowsOnceAndANewHintOrAKindWithoutOneClearsTheScreen) {
    using game::ItemType;
    PresentationWorld w;
    // Key has two entries, and its second one shares the DRIVER panel with the Driver entry. That
    // makes it visible which entry is used, and whether showing Key wrongly uses up Driver.
    w.Load("[" +
           Canvas(Element("Once Tutorial", {0, 0}, {800, 200}, "",
                          Element("Flashlight", {0, 0}, {800, 200}) + ", " + Element("KEY", {0, 0}, {800, 200}) + ", " +
                              Element("DRIVER", {0, 0}, {800, 200}))) +
           R"(, {"name": "Scripts", "components": [{"type": "TutorialMessageOnce", "displayDuration": 3,
                 "fadeOutDuration": 2, "hintList": [
                   {"itemType": 2, "hintUI": "Canvas/Once Tutorial/Flashlight"},
                   {"itemType": 0, "hintUI": "Canvas/Once Tutorial/KEY"},
                   {"itemType": 0, "hintUI": "Canvas/Once Tutorial/DRIVER"},
                   {"itemType": 5, "hintUI": null},
                   {"itemType": 1, "hintUI": "Canvas/Once Tutorial/DRIVER"}]}]}])");
    auto* hints = w.Get<game::TutorialMessageOnce>("Scripts");
    auto active = [&](const char* name) { return w.Find(std::string("Canvas/Once Tutorial/") + name)->ActiveSelf(); };
    // The scene gives the panels no CanvasGroup, so -1 marks one that has not been added; reading
    // a real alpha proves that the component added it.
    auto alpha = [&](const char* name) {
        auto* group = w.Get<CanvasGroup>(std::string("Canvas/Once Tutorial/") + name);
        return group ? group->Alpha() : -1.0f;
    };
    w.Frames(1);
    // The panels are active in the scene, so the component must hide them itself at the start.
    EXPECT_FALSE(active("Flashlight") || active("KEY") || active("DRIVER"));

    // Shown 3 s, faded over 2 s, then hidden; the first entry for Key wins.
    hints->ShowHint(ItemType::Key);
    EXPECT_TRUE(active("KEY"));
    EXPECT_FALSE(active("DRIVER"));
    EXPECT_EQ(alpha("KEY"), 1.0f);
    // Still inside the 3 s of full display.
    w.RunFor(2.9);
    EXPECT_EQ(alpha("KEY"), 1.0f);
    // 4 s after showing, one second into the 2 s fade, so half is left.
    w.RunFor(1.1);
    EXPECT_NEAR(alpha("KEY"), 0.5f, 2 * kFrame / 2);
    // Past the end at 3 + 2 = 5 s.
    w.RunFor(1.1);
    EXPECT_FALSE(active("KEY"));
    EXPECT_EQ(hints->CurrentHint(), nullptr);
    hints->ShowHint(ItemType::Key);  // taken again: never shown again
    EXPECT_FALSE(active("KEY"));

    // A new hint replaces the current one at once.
    hints->ShowHint(ItemType::Flashlight);
    w.RunFor(1);
    hints->ShowHint(ItemType::Driver);
    EXPECT_FALSE(active("Flashlight"));
    // A replaced hint is cut off at alpha 0 rather than left to finish its fade.
    EXPECT_EQ(alpha("Flashlight"), 0.0f);
    EXPECT_TRUE(active("DRIVER"));
    // The leash has no hint but still clears the one on screen; it is not marked as shown.
    w.RunFor(1);
    // Driver has been up for only 1 s here, so it is this call that hides it and not its own
    // timer.
    hints->ShowHint(ItemType::Leash);
    EXPECT_FALSE(active("DRIVER"));
    EXPECT_FALSE(hints->WasShown(ItemType::Leash));
    EXPECT_FALSE(hints->WasShown(ItemType::CD));  // its entry has no panel
    // Both were cut short after a second, but being shown at all uses up their one time.
    hints->ShowHint(ItemType::Flashlight);
    hints->ShowHint(ItemType::Driver);
    EXPECT_FALSE(active("Flashlight") || active("DRIVER"));
    // Longer than a full 5 s display and fade, so a leftover timer from an earlier hint would show
    // up here.
    w.RunFor(6);
    EXPECT_FALSE(active("Flashlight") || active("DRIVER") || active("KEY"));
}

// ------------------------------------------------------------------------------ video on an image

TEST(VideoUIPlayer, ShowsThePlayersPictureOncePreparedAndPlays) {
    PresentationWorld w;
    // The names must match the "frames" list of the video player; the pictures themselves stay
    // empty because only their identity is checked.
    for (const char* name : {"F0", "F1"}) {
        auto t = std::make_unique<Texture>();
        t->SetName(name);
        w.catalog.Add(std::move(t));
    }
    w.Load("[" + Canvas(Element("Screen", {0, 0}, {640, 360}, R"({"type": "RawImage"})")) +
           R"(, {"name": "Video", "components": [
                 {"type": "VideoPlayer", "playOnAwake": false, "frameRate": 10, "frames": ["F0", "F1"]},
                 {"type": "VideoUIPlayer", "rawImage": "Canvas/Screen", "videoPlayer": "Video"}]}])");
    auto* screen = w.Get<RawImage>("Canvas/Screen");
    auto* video = w.Get<VideoPlayer>("Video");
    // Loading alone must not put a picture on the screen; it appears only after frames have run.
    EXPECT_EQ(screen->texture, nullptr);
    // Three frames are 0.05 s, less than the 0.1 s each picture lasts at 10 a second, so the first
    // one is still showing.
    w.Frames(3);
    // Stops the test here if there is no texture, since the next check reads through the pointer.
    ASSERT_NE(screen->texture, nullptr);
    EXPECT_EQ(screen->texture->Name(), "F0");
    // playOnAwake is off, so playback must have been started by VideoUIPlayer.
    EXPECT_TRUE(video->IsPlaying());
}

}  // namespace
}  // namespace kv::test
