/*
 * Drives the word puzzle as a player would: the safe is used, letter cells get pointer events, and
 * the log, the bar and the puzzle's state are read back. A drag builds a word cell by cell while a
 * bar stretches over it. The release logs the word and compares it with the answer, and a miss
 * removes the bar. A hit starts a timeline that blinks the bar, closes the panel, opens the safe
 * and hands over the CD piece. Frames run at 60 a second, so frame counts stand for times along
 * that line.
 */
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/LookAtText.h"
#include "game/puzzles/CustomLetterCell.h"
#include "game/puzzles/CustomWordSearchController.h"
#include "game/world/CDCollectorManager.h"
#include "tests/puzzles/PuzzleFixture.h"

namespace kv::test {
namespace {

constexpr const char* kWordSearchPanel = "Canvas/Word Search";

// Constructing it leaves the puzzle open: the scene gets one frame before the safe is used and one
// more after, so the tests can press cells straight away.
struct WordSearch : PuzzleWorld {
    WordSearch() : PuzzleWorld("Puzzle Word Search", "wordsearch.json") {
        Frames(1);
        Use("Word Safe");
        Frames(1);
    }
    game::CustomWordSearchController& Puzzle() {
        return *Get<game::CustomWordSearchController>("Scripts/Word Search");
    }
    // Columns grow to the right and rows grow downwards, so (0, 0) to (6, 6) falls to the right
    // and a step of -1 in y goes up.
    game::CustomLetterCell* Cell(int x, int y) {
        return Get<game::CustomLetterCell>(std::string(kWordSearchPanel) + "/Grid/Cell " + std::to_string(x) +
                                           " " + std::to_string(y));
    }
    // Presses on the first cell, enters the others in order and releases.
    void Drag(const std::vector<std::pair<int, int>>& cells, bool release = true) {
        PointerEventData e;
        Cell(cells[0].first, cells[0].second)->OnPointerDown(e);
        for (size_t i = 1; i < cells.size(); ++i) Cell(cells[i].first, cells[i].second)->OnPointerEnter(e);
        // The release goes to the cell that was pressed, not to the last one entered, so the word
        // must be finished from the first cell's event.
        if (release) Cell(cells[0].first, cells[0].second)->OnPointerUp(e);
    }
    // One child stays under Drag Lines without any drag, hence the 1 taken off; a new bar takes
    // sibling index 1, behind it.
    int Bars() {
        return static_cast<int>(Find(std::string(kWordSearchPanel) + "/Drag Lines")->ChildCount()) - 1;
    }
};

// Line(6, 6, -1, -1, 7) walks from (6, 6) back to (0, 0). With n = 1 the step does not matter.
std::vector<std::pair<int, int>> Line(int x, int y, int dx, int dy, int n) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < n; ++i) out.push_back({x + dx * i, y + dy * i});
    return out;
}

TEST(WordSearch, RadiantDownTheDiagonalSolvesItWithTheBarsGeometryAndTimeline) {
    WordSearch w;
    w.Drag(Line(0, 0, 1, 1, 7), false);
    // The bar is fetched while the drag is still held; the same pointer then serves to follow its
    // colour after the release.
    RectTransform* bar = w.Puzzle().CurrentLine();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->Object().SiblingIndex(), 1u);
    // Seven cells make six diagonal steps: 55 + 6 * 105 = 685.
    EXPECT_NEAR(bar->Width(), 685, 1e-3f);
    EXPECT_NEAR(bar->Height(), 55, 1e-3f);
    EXPECT_NEAR(ZAngle(bar->GetTransform().Rotation()), -45, 1e-3f);
    // The middle of seven cells is the fourth, three steps of 73 from the first: (-220 + 219, 67 -
    // 219) = (-1, -152).
    EXPECT_EQ(bar->anchoredPosition, (Vec2{-220 + 73 * 3, 67 - 73 * 3}));
    auto* image = bar->GetComponent<Image>();
    EXPECT_NEAR(image->color.r, 0.509804f, 1e-5f);
    EXPECT_NEAR(image->color.a, 100.0f / 255, 1e-6f);
    PointerEventData e;
    w.Cell(0, 0)->OnPointerUp(e);
    EXPECT_TRUE(w.Logged("[EndDrag] 조합된 단어: RADIANT"));
    EXPECT_TRUE(w.Puzzle().IsSolved());
    // Green, grey, green, 0.15 s each; the bar stays green.
    EXPECT_NEAR(image->color.g, 0.830189f, 1e-5f);
    // 12 frames are 0.2 s, inside the grey stretch from 0.15 to 0.3 s; nine more reach 0.35 s, in
    // the second green one.
    w.Frames(12);
    EXPECT_NEAR(image->color.g, 0.509804f, 1e-5f);
    w.Frames(9);
    EXPECT_NEAR(image->color.g, 0.830189f, 1e-5f);
    EXPECT_TRUE(w.Active(std::string(kWordSearchPanel) + "/Back To Room"));
    w.Frames(16);  // 0.62 s: the blink is over, the panel still shows
    EXPECT_FALSE(w.Active(std::string(kWordSearchPanel) + "/Back To Room"));
    EXPECT_TRUE(w.Get<game::LookAtText>("Word Safe")->isDisabled);
    EXPECT_TRUE(w.Active(kWordSearchPanel));
    w.Frames(4);  // 0.68 s
    EXPECT_FALSE(w.Active(kWordSearchPanel));
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_EQ(w.Count("Safe Box Open"), 1);
    w.Frames(70);  // 1.85 s: the door still swings
    EXPECT_FALSE(w.Active("CD Piece 2"));
    w.Frames(6);  // 1.95 s
    EXPECT_TRUE(w.Active("CD Piece 2"));
    EXPECT_EQ(w.Get<game::CDCollectorManager>("CD Collector")->CollectedCount(), 1);
    EXPECT_LT(Angle(w.Find("Word Safe/Door")->GetTransform().LocalRotation(), Euler(0, 0, -150)), 0.01f);
    // Solved for good.
    w.Use("Word Safe");
    EXPECT_FALSE(w.Active(kWordSearchPanel));
}

// The word is what the release must log, hit or miss, so each case also checks the letters in the
// grid.
struct DragCase {
    const char* name;
    std::vector<std::pair<int, int>> cells;
    const char* word;
    bool solves;
};

TEST(WordSearch, OnlyTheAnswerReadForwardsCounts) {
    const DragCase cases[] = {
        {"backwards", Line(6, 6, -1, -1, 7), "TNAIDAR", false},
        {"row 0", Line(0, 0, 1, 0, 7), "RSYMINE", false},
        {"group name", Line(0, 1, 1, 0, 7), "KARVALE", false},
        {"fan club", Line(1, 0, 0, 1, 6), "SAELIN", false},
        {"lumen upwards", Line(0, 6, 0, -1, 5), "LUMEN", false},
        {"one letter", Line(3, 3, 0, 0, 1), "I", false},
        {"answer", Line(0, 0, 1, 1, 7), "RADIANT", true},
    };
    for (const DragCase& c : cases) {
        // A new world for each case, because a solved safe no longer opens its panel.
        WordSearch w;
        w.Drag(c.cells);
        EXPECT_TRUE(w.Logged(std::string("[EndDrag] 조합된 단어: ") + c.word)) << c.name;
        EXPECT_EQ(w.Puzzle().IsSolved(), c.solves) << c.name;
        EXPECT_FALSE(w.Puzzle().IsDragging()) << c.name;
        w.Frames(1);  // a removed bar goes at the end of the frame
        EXPECT_EQ(w.Bars(), c.solves ? 1 : 0) << c.name;
    }
}

TEST(WordSearch, TheAnswerIsReadInAnyCase) {
    WordSearch w;
    // The grid's letters are capitals, so this passes only if the comparison ignores case. The
    // answer is changed after the panel has opened and still counts.
    w.Puzzle().answerWord = "radiant";
    w.Drag(Line(0, 0, 1, 1, 7));
    EXPECT_TRUE(w.Puzzle().IsSolved());
}

TEST(WordSearch, TheSecondCellFixesTheDirection) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;
        const char* word;
    };
    const Case cases[] = {
        // After the diagonal is fixed, a cell to the right is ignored and the drag goes on.
        {"locked", {{0, 0}, {1, 1}, {2, 1}, {2, 2}}, "RAD"},
        // A knight's step is not in line: ignored, the direction stays open.
        {"not in line", {{0, 0}, {2, 1}, {1, 0}, {2, 0}}, "RSY"},
        // A cell skipped by a fast pointer is left out of the word.
        {"skipped", {{0, 0}, {2, 2}, {3, 3}}, "RDI"},
        // Going back over selected cells changes nothing.
        {"back over", {{0, 0}, {1, 0}, {0, 0}, {2, 0}}, "RSY"},
    };
    for (const Case& c : cases) {
        WordSearch w;
        // Only the logged word is checked. In the skipped case the cells hold R, D and I, as the A
        // at (1, 1) was never entered.
        w.Drag(c.cells);
        EXPECT_TRUE(w.Logged(std::string("[EndDrag] 조합된 단어: ") + c.word)) << c.name;
    }
}

TEST(WordSearch, StraightBarsGrowBySeventyTwoAndPointAlongTheDrag) {
    WordSearch w;
    w.Drag(Line(0, 6, 0, -1, 5), false);  // LUMEN, upwards
    RectTransform* bar = w.Puzzle().CurrentLine();
    ASSERT_TRUE(bar);
    // Five cells make four straight steps: 55 + 288 = 343. A diagonal step adds 105 instead.
    EXPECT_NEAR(bar->Width(), 55 + 4 * 72, 1e-3f);
    EXPECT_NEAR(ZAngle(bar->GetTransform().Rotation()), 90, 1e-3f);
}

TEST(WordSearch, BackClosesThePanelAndTheNextOpeningShowsNoBar) {
    WordSearch w;
    // R, S, Y is not the answer, so the safe stays usable and can be opened a second time below.
    w.Drag(Line(0, 0, 1, 0, 3));
    w.Click(std::string(kWordSearchPanel) + "/Back To Room");
    EXPECT_FALSE(w.Active(kWordSearchPanel));
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    w.Use("Word Safe");
    w.Frames(1);
    EXPECT_TRUE(w.Active(std::string(kWordSearchPanel) + "/Back To Room"));
    EXPECT_EQ(w.Bars(), 0);
}

}  // namespace
}  // namespace kv::test
