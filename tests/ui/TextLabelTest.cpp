/*
 * Follows labels from scene JSON to recorded quads: a UiWorld loads the scene, the fixture's font
 * is put on the label, and what RecordDraw leaves in a Draw2D is compared with the laid-out
 * characters, the current colour and the group's alpha. The font is assigned after Load, so it
 * must be set before a test asks for a layout or a draw. The last test sends a click at a button
 * that lies under its label.
 */
#include "tests/ui/UiFixture.h"

#include "engine/render/Draw2D.h"
#include "engine/text/Font.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextLabel : public ::testing::Test {
protected:
    // A file that is not there yields no bytes, so the vector stays empty and the test is skipped;
    // a file that is there but does not load is a failure.
    void SetUp() override {
        std::ifstream in(kFontPath, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        if (bytes.empty()) GTEST_SKIP() << "font " << kFontPath << " is not installed";
        std::string error;
        ASSERT_TRUE(font.Load(std::move(bytes), &error)) << error;
    }
    // Labels hold a plain pointer to this member. It outlives them because each UiWorld is a local
    // of the test body.
    Font font;
};

// A 1280 x 720 screen: 2/3 pixel per reference unit.
TEST_F(TextLabel, CharactersSitInTheRectangleAndDrawWhereTheyAreLaidOut) {
    UiWorld w({1280, 720});
    w.Load("[" + CanvasWith(Element("Label", {100, 50}, {400, 100}, R"({"type": "Text", "text": "AB C",
        "fontSize": 40, "alignH": 1, "alignV": 1, "color": [1, 0, 0, 1], "raycastTarget": false})")) +
           "]");
    auto* label = w.Get<Text>("Canvas/Label");
    label->font = &font;
    const TextLayout& laid = label->Layout();
    ASSERT_EQ(laid.characters.size(), 4u);
    std::vector<bool> visible;
    for (const auto& c : laid.characters) {
        visible.push_back(c.isVisible);
        // Local space: the 400 x 100 rectangle about the centre pivot.
        EXPECT_GE(c.bottomLeft.x, -200);
        EXPECT_LE(c.topRight.x, 200);
        EXPECT_GE(c.bottomLeft.y, -50);
        EXPECT_LE(c.topRight.y, 50);
    }
    // The space keeps its entry among the characters but is not visible, which is why four
    // characters give three quads and quad 2 belongs to character 3.
    EXPECT_THAT(visible, ElementsAre(true, true, false, true));
    // Centred: the line's middle is near the pivot.
    EXPECT_NEAR((laid.characters[0].bottomLeft.x + laid.characters[3].topRight.x) / 2, 0, 2);

    Draw2D draw;
    w.ui.RecordDraw(draw);
    ASSERT_EQ(draw.Quads().size(), 3u);
    // Characters are in the label's local space and quads in screen pixels; ToScreen brings the
    // label's position and the 2/3 scale into the comparison.
    RectLayout layout;
    ASSERT_TRUE(w.Get<RectTransform>("Canvas/Label")->GetLayout(layout));
    Vec2 expected = layout.ToScreen(laid.characters[3].bottomLeft);
    // Glyph quads carry the atlas's padding around the outline: about a pixel.
    EXPECT_NEAR(draw.Quads()[2].corners[0].x, expected.x, 2.0f);
    EXPECT_NEAR(draw.Quads()[2].corners[0].y, expected.y, 2.0f);
    EXPECT_NEAR(draw.Quads()[2].color.r, 1, 1e-5f);
    EXPECT_NEAR(draw.Quads()[2].color.g, 0, 1e-5f);

    // Changing the text lays out again.
    label->SetText("A\nB");
    EXPECT_EQ(label->Layout().lineCount, 2);
}

// A fade changes only the colour, which must not be taken from the cached layout's style.
TEST_F(TextLabel, DrawsWithTheColourItHasNowUnderItsGroups) {
    UiWorld w;
    w.Load("[" +
           CanvasWith(Element("Panel", {0, 0}, {400, 100}, R"({"type": "CanvasGroup", "alpha": 1})",
                              Element("Label", {0, 0}, {400, 100}, R"({"type": "Text", "text": "A",
        "color": [1, 1, 1, 0], "raycastTarget": false})"))) +
           "]");
    auto* label = w.Get<Text>("Canvas/Panel/Label");
    label->font = &font;
    // Gives the first quad's alpha, or -1, which no drawn alpha can be, when nothing was recorded.
    auto alphaDrawn = [&] {
        Draw2D draw;
        w.ui.RecordDraw(draw);
        return draw.Quads().empty() ? -1.0f : draw.Quads()[0].color.a;
    };
    EXPECT_EQ(alphaDrawn(), -1.0f);  // invisible: nothing drawn, but laid out
    // Fills the layout while the label's alpha is still 0, so a draw that took its colour from
    // there would stay invisible in the steps below.
    label->Layout();
    struct Step {
        float labelAlpha, groupAlpha, drawn;
    };
    // The drawn alpha is label times group: 0.5 x 0.5 gives 0.25. The last step returns to 0 and
    // expects no quad, hence -1.
    for (Step s :
         {Step{0.5f, 1, 0.5f}, Step{1, 1, 1}, Step{1, 0.25f, 0.25f}, Step{0.5f, 0.5f, 0.25f}, Step{0, 1, -1}}) {
        label->color.a = s.labelAlpha;
        w.Get<CanvasGroup>("Canvas/Panel")->SetAlpha(s.groupAlpha);
        EXPECT_NEAR(alphaDrawn(), s.drawn, 1e-5f) << s.labelAlpha << " x " << s.groupAlpha;
    }
    label->color = Color{0, 1, 0, 1};
    w.Get<CanvasGroup>("Canvas/Panel")->SetAlpha(1);
    Draw2D draw;
    w.ui.RecordDraw(draw);
    ASSERT_EQ(draw.Quads().size(), 1u);
    EXPECT_NEAR(draw.Quads()[0].color.r, 0, 1e-5f);
    EXPECT_NEAR(draw.Quads()[0].color.g, 1, 1e-5f);
}

TEST_F(TextLabel, ALabelOnAButtonPassesTheClickToTheButton) {
    UiWorld w;
    w.Load("[" +
           CanvasWith(Element("Button", {0, 0}, {300, 80}, ImageC() + R"(, {"type": "Button"})",
                              Element("Label", {0, 0}, {300, 80}, R"({"type": "Text", "text": "YES"})"))) +
           "]");
    w.Get<Text>("Canvas/Button/Label")->font = &font;
    int clicks = 0;
    w.Get<Button>("Canvas/Button")->onClick.AddListener([&] { ++clicks; });
    // The label covers the button and is what the pointer hits, yet the click must still reach the
    // Button on its parent.
    EXPECT_EQ(w.ui.Raycast({960, 540}), w.Find("Canvas/Button/Label"));
    std::string error;
    ASSERT_TRUE(w.ui.ClickPath("Canvas/Button", &error)) << error;
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace kv::test
