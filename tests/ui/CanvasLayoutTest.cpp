/*
 * Checks the arithmetic that takes an element from its anchors, pivot and size to corners in
 * screen pixels, with y pointing up. The first tests cover the canvas scale, which follows the
 * screen height against 1080 units, and the later ones place rectangles on a default screen of
 * 1920 x 1080, where a unit is a pixel. Scenes are built as JSON text, and results are read
 * through ScreenCorners, where index 0 is the bottom-left corner and 2 the top-right.
 */
#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Allows a hundredth of a pixel per axis, since scales such as 2/3 have no exact float value.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// The width is in canvas units, the screen width divided by the scale: 1280 / (720 / 1080) = 1920,
// and 800 / (1200 / 1080) = 720. The height is not listed, as it is 1080 units in every case.
struct ScalingCase {
    Vec2 screen;
    float scale;
    float canvasWidth;
};

TEST(CanvasScaling, MatchesHeightAtAnyAspect) {
    const ScalingCase cases[] = {
        {{1920, 1080}, 1.0f, 1920},          // the reference
        {{1280, 720}, 720.0f / 1080, 1920},  // smaller 16:9
        {{3840, 2160}, 2.0f, 1920},          // larger 16:9
        {{2560, 1080}, 1.0f, 2560},          // wider: more units across
        {{1024, 768}, 768.0f / 1080, 1440},  // 4:3
        {{800, 1200}, 1200.0f / 1080, 720},  // portrait
        {{0, 0}, 1.0f, 1920},                // no drawable yet: the reference
    };
    for (const auto& c : cases) {
        CanvasScaling s = ComputeCanvasScaling(c.screen);
        EXPECT_NEAR(s.scale, c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(s.size.x, c.canvasWidth, 0.01f) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(s.size.y, 1080.0f);
    }
}

// An element pinned 10 units in from the bottom-right corner keeps that margin on every screen.
TEST(CanvasScaling, CornerAnchoredElementFollowsTheScreenEdge) {
    struct Case {
        Vec2 screen;
        Vec2 bottomLeft, topRight;  // pixels
    };
    // At 1280 x 720 the scale is 2/3: the top edge lies 10 + 50 = 60 units up, which gives 40
    // pixels. At 1024 x 768 the canvas is 1440 units wide, so the right edge is at 1440 - 10 units
    // before scaling.
    const Case cases[] = {
        {{1920, 1080}, {1810, 10}, {1910, 60}},
        {{1280, 720}, {1810 * 2 / 3.0f, 10 * 2 / 3.0f}, {1910 * 2 / 3.0f, 40}},
        {{2560, 1080}, {2450, 10}, {2550, 60}},
        {{1024, 768},
         {(1440 - 110) * 768 / 1080.0f, 10 * 768 / 1080.0f},
         {(1440 - 10) * 768 / 1080.0f, 60 * 768 / 1080.0f}},
    };
    for (const auto& c : cases) {
        UiWorld w(c.screen);
        w.Load("[" + CanvasWith(R"({"name": "Corner", "components": [{"type": "RectTransform",
            "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-10, 10],
            "sizeDelta": [100, 50]}]})") +
               "]");
        auto corners = w.Get<RectTransform>("Canvas/Corner")->ScreenCorners();
        ExpectNear(corners[0], c.bottomLeft, "bottom-left");
        ExpectNear(corners[2], c.topRight, "top-right");
    }
}

// sizeDelta is added to the size of the box between the anchors. It is the whole size when the
// anchors meet in a point, and an inset when they are apart: 800 - 40 = 760 wide, from 580 to
// 1340.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vec2 bottomLeft, topRight;  // screen pixels at 1920 x 1080
};

std::string V(Vec2 v) { return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + "]"; }

// The parent is 800 x 600 in the middle of the screen: x 560..1360, y 240..840.
TEST(RectTransform, AnchorsPivotAndSizePlaceTheRectangle) {
    // The position is measured from the anchor to the pivot. With pivot (0.25, 0.75) on the centre
    // (960, 540) and a size of 200 x 100, the left edge is 960 - 50 = 910 and the bottom is 540 -
    // 75 = 465.
    const AnchorCase cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {910, 515}, {1010, 565}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {570, 260}, {670, 310}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1250, 770}, {1350, 820}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {580, 250}, {1340, 830}},
        {"horizontal stretch, pivot at bottom",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0},
         {0, 100},
         {0, 30},
         {560, 640},
         {1360, 670}},
        {"top-left pivot", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 50}, {565, 785}, {665, 835}},
        {"pivot off centre moves with the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {0, 0},
         {200, 100},
         {910, 465},
         {1110, 565}},
    };
    for (const auto& c : cases) {
        UiWorld w;
        std::string child = R"({"name": "E", "components": [{"type": "RectTransform", "anchorMin": )" + V(c.anchorMin) +
                            R"(, "anchorMax": )" + V(c.anchorMax) + R"(, "pivot": )" + V(c.pivot) +
                            R"(, "anchoredPosition": )" + V(c.position) + R"(, "sizeDelta": )" + V(c.sizeDelta) + "}]}";
        w.Load("[" + CanvasWith(Element("Parent", {0, 0}, {800, 600}, "", child)) + "]");
        auto corners = w.Get<RectTransform>("Canvas/Parent/E")->ScreenCorners();
        ExpectNear(corners[0], c.bottomLeft, c.name);
        ExpectNear(corners[2], c.topRight, c.name);
    }
}

TEST(RectTransform, OwnScaleAndRotationTurnAboutThePivot) {
    UiWorld w;
    w.Load("[" + CanvasWith(Element("Bar", {100, 0}, {200, 50})) + "]");
    SceneObject* bar = w.Find("Canvas/Bar");
    bar->GetTransform().SetLocalEulerAngles({0, 0, 90});
    bar->GetTransform().SetLocalScale({2, 1, 1});
    // Corners keep their index as the element turns. The bottom-left one is (-200, -25) from the
    // pivot after scaling, and a quarter turn counterclockwise makes it (25, -200), so it ends up
    // at the lower right, at (1085, 340).
    auto corners = bar->GetComponent<RectTransform>()->ScreenCorners();
    // The pivot stays at (1060, 540); the 400 x 50 rectangle now stands upright.
    ExpectNear(corners[0], {1085, 340}, "bottom-left corner after the turn");
    ExpectNear(corners[2], {1035, 740}, "top-right corner after the turn");
    EXPECT_TRUE(w.ui.Raycast({1060, 700}) == nullptr);  // no graphic: nothing to hit
}

TEST(RectTransform, SetSizeKeepsAnchorsAndFallsBackOutsideACanvas) {
    UiWorld w;
    std::string stretched = R"({"name": "S", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}]})";
    w.Load("[" + CanvasWith(Element("Parent", {0, 0}, {400, 200}, "", stretched)) + R"(,
        {"name": "Loose", "components": [{"type": "RectTransform", "sizeDelta": [30, 40]}]}])");
    auto* s = w.Get<RectTransform>("Canvas/Parent/S");
    EXPECT_FLOAT_EQ(s->Width(), 400);
    // The anchors span the parent's 400 units, so a width of 300 is stored as 300 - 400 = -100 in
    // sizeDelta.
    s->SetWidth(300);
    EXPECT_FLOAT_EQ(s->sizeDelta.x, -100);
    EXPECT_FLOAT_EQ(s->Width(), 300);
    EXPECT_FLOAT_EQ(s->Height(), 200);

    auto* loose = w.Get<RectTransform>("Loose");
    RectLayout layout;
    // Without a canvas there is no layout to compute, and width and height fall back to sizeDelta
    // as authored.
    EXPECT_FALSE(loose->GetLayout(layout));
    EXPECT_FLOAT_EQ(loose->Width(), 30);
    EXPECT_FLOAT_EQ(loose->Height(), 40);
}

}  // namespace
}  // namespace kv::test
