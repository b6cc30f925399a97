/*
 * Plays the sliding puzzle on the small safe by clicking tiles and reading the grid back as text
 * from the tiles' positions on screen. The fixture opens the panel at once, so a test begins on
 * the fixed start layout with the player frozen. A click moves a tile only if it lies beside the
 * empty cell, and 0.2 s after a move a check looks at the grid as it is then. A solved grid starts
 * the closing sequence: the flash blinks, the panel closes and frees the player, the safe swings
 * open and the CD piece appears.
 */
#include "engine/physics/CharacterController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/LookAtText.h"
#include "game/puzzles/SlidingPuzzleController.h"
#include "game/puzzles/SlidingTile.h"
#include "game/world/CDCollectorManager.h"
#include "tests/puzzles/PuzzleFixture.h"

namespace kv::test {
namespace {

constexpr const char* kSlidingPanel = "Canvas/Sliding Puzzle";

// A shortest solution of the fixed start layout, by tile object.
const std::vector<std::string> kSolution = {"TILE 6", "TILE 2", "TILE 8", "TILE 6", "TILE 3", "TILE 7",
                                            "TILE 1", "TILE 3", "TILE 2", "TILE 5", "TILE 3", "TILE 2",
                                            "TILE 7", "TILE 4", "TILE 6", "TILE 7"};

// The constructor runs one frame before it uses the safe, then leaves the panel open for the test.
struct Sliding : PuzzleWorld {
    Sliding() : PuzzleWorld("Puzzle Sliding", "sliding.json") {
        Frames(1);
        Use("Small Safe");
    }
    game::SlidingPuzzleController& Puzzle() { return *Get<game::SlidingPuzzleController>("Small Safe"); }
    void ClickTile(const std::string& tile) { Click(std::string(kSlidingPanel) + "/Tiles/" + tile); }
    // The pictures row by row from the top, "_" for the empty cell, as the screen shows them.
    std::string Picture() {
        // There is no 5, as the centre is empty when solved. Tile numbers and pictures therefore
        // part from TILE 5 on, which shows 6, and TILE 8 shows 9.
        const char* pictures = "12346789";  // TILE n shows the n-th of these
        std::string s;
        // Rows count upwards from the bottom, so y = 2 is read first to give the top row.
        for (int y = 2; y >= 0; --y) {
            for (int x = 0; x < 3; ++x) {
                char c = '_';
                for (int n = 1; n <= 8; ++n) {
                    auto* rect =
                        Get<RectTransform>(std::string(kSlidingPanel) + "/Tiles/TILE " + std::to_string(n));
                    // Cells are 200 units apart around the panel's centre: a tile at (0, -200) is
                    // in cell (1, 0), the middle of the bottom row. A tile away from every cell
                    // centre is not found, and its cell reads as empty.
                    if (rect->anchoredPosition == Vec2{(x - 1) * 200.0f, (y - 1) * 200.0f})
                        c = pictures[n - 1];
                }
                s += c;
            }
            if (y) s += '/';
        }
        return s;
    }
    void Solve() {
        for (auto& tile : kSolution) ClickTile(tile);
    }
};

TEST(Sliding, OpeningShowsTheFixedStartLayoutAndFreezesThePlayer) {
    Sliding s;
    EXPECT_EQ(s.Picture(), "816/3_7/492");
    EXPECT_TRUE(s.Active(kSlidingPanel));
    EXPECT_TRUE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_FALSE(s.Get<CharacterController>("Player")->Enabled());
    EXPECT_TRUE(s.Get<game::LookAtText>("Small Safe")->isDisabled);
}

TEST(Sliding, OnlyTilesBesideTheEmptyCellMove) {
    Sliding s;
    s.ClickTile("TILE 4");  // (0, 0): diagonal to the empty centre
    s.ClickTile("TILE 5");  // (2, 2): diagonal
    EXPECT_EQ(s.Picture(), "816/3_7/492");
    s.ClickTile("TILE 8");  // below
    EXPECT_EQ(s.Picture(), "816/397/4_2");
    s.ClickTile("TILE 2");  // beside
    EXPECT_EQ(s.Picture(), "816/397/42_");
    s.ClickTile("TILE 6");  // above
    EXPECT_EQ(s.Picture(), "816/39_/427");
}

TEST(Sliding, SixteenMovesSolveItThenFlashCloseSwingAndReward) {
    Sliding s;
    s.Solve();
    EXPECT_EQ(s.Picture(), "123/4_6/789");
    int last = s.frame;
    // The delay of 0.2 s is 12 frames, so the checks at 11 and 13 frames lie on either side of it.
    s.Frames(11);  // 0.18 s: the check has not looked yet
    EXPECT_FALSE(s.Puzzle().IsSolved());
    s.Frames(2);  // 0.22 s
    EXPECT_TRUE(s.Puzzle().IsSolved());
    EXPECT_FALSE(s.Get<Button>(std::string(kSlidingPanel) + "/Back To Room")->Interactable());
    auto* flash = s.Get<Image>(std::string(kSlidingPanel) + "/Clear Flash");
    EXPECT_TRUE(flash->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(flash->color.a, 0.5f);
    s.Frames(last + 24 - s.frame);  // 0.4 s: first off phase
    EXPECT_FLOAT_EQ(flash->color.a, 0.0f);
    // The panel closes between frames 100 and 104, about 1.5 s after the check, and the flash
    // object is already switched off before that.
    s.Frames(last + 100 - s.frame);  // 1.67 s
    EXPECT_TRUE(s.Active(kSlidingPanel));
    EXPECT_FALSE(flash->Object().ActiveSelf());
    s.Frames(4);  // 1.73 s
    EXPECT_FALSE(s.Active(kSlidingPanel));
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_TRUE(s.Get<CharacterController>("Player")->Enabled());
    EXPECT_EQ(s.Count("Safe Box Open"), 1);
    EXPECT_FALSE(s.Active("CD Piece 3"));
    s.Seconds(1.05);
    EXPECT_LT(Angle(s.Find("Small Safe")->GetTransform().LocalRotation(), Euler(-90, 0, -60)), 0.01f);
    EXPECT_TRUE(s.Active("CD Piece 3"));
    EXPECT_EQ(s.Get<game::CDCollectorManager>("CD Collector")->CollectedCount(), 1);
    EXPECT_TRUE(s.Get<game::LookAtText>("Small Safe")->isDisabled);
    EXPECT_FALSE(s.Puzzle().IsAnimating());
    // Solved for good.
    s.Use("Small Safe");
    EXPECT_FALSE(s.Active(kSlidingPanel));
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
}

TEST(Sliding, BackIsRefusedDuringTheSuccessSequence) {
    Sliding s;
    s.Solve();
    s.Frames(20);
    // The button cannot be clicked during the sequence, so its handler is called directly to show
    // that it refuses by itself.
    s.Puzzle().OnBackToMapButton();
    EXPECT_TRUE(s.Active(kSlidingPanel));
    EXPECT_TRUE(game::PlayerControlBlocker::IsBlocked);
}

TEST(Sliding, AMoveWithinTheDelayDecidesWhatTheLastCheckSees) {
    Sliding s;
    s.Solve();
    s.Frames(6);
    // TILE 4 slides from the left of the middle row into the empty centre, giving "123/_46/789".
    // When the check of the sixteenth move comes due, it sees this grid and does not count the
    // puzzle as solved.
    s.ClickTile("TILE 4");  // accepted: the check has not run yet; the grid is no longer solved
    s.Seconds(2);
    EXPECT_FALSE(s.Puzzle().IsSolved());
    EXPECT_TRUE(s.Active(kSlidingPanel));
    s.ClickTile("TILE 4");  // back home: its own check finds the grid solved
    s.Seconds(0.25);
    EXPECT_TRUE(s.Puzzle().IsSolved());
}

TEST(Sliding, LeavingAndComingBackRestoresTheStartLayout) {
    Sliding s;
    s.ClickTile("TILE 8");
    // One tile has been moved by now, so the layout after the next use shows a real reset and not
    // an untouched grid.
    s.Click(std::string(kSlidingPanel) + "/Back To Room");
    EXPECT_FALSE(s.Active(kSlidingPanel));
    EXPECT_FALSE(game::PlayerControlBlocker::IsBlocked);
    EXPECT_TRUE(s.Get<CharacterController>("Player")->Enabled());
    EXPECT_FALSE(s.Get<game::LookAtText>("Small Safe")->isDisabled);
    s.Use("Small Safe");
    EXPECT_EQ(s.Picture(), "816/3_7/492");
    // Repeated set-ups leave one handler per tile: one click, one move.
    s.ClickTile("TILE 8");
    EXPECT_EQ(s.Picture(), "816/397/4_2");
}

TEST(Sliding, WithoutAFlashImageThePanelClosesPointSixAfterTheCheck) {
    Sliding s;
    s.Puzzle().clearMessageImage = nullptr;
    s.Solve();
    // The 0.2 s delay and the 0.6 s wait make 48 frames, between the checks at 46 and 50.
    s.Frames(46);  // 0.77 s after the last move
    EXPECT_TRUE(s.Active(kSlidingPanel));
    s.Frames(4);  // 0.83 s
    EXPECT_FALSE(s.Active(kSlidingPanel));
}

TEST(Sliding, AdjacencyIsOneStepAlongARowOrColumn) {
    using game::GridCell;
    struct Case {
        GridCell a, b;
        bool adjacent;
    };
    // The false cases are a diagonal, a cell compared with itself, and two cells in one row that
    // are two steps apart.
    for (const Case& c : {Case{{1, 1}, {1, 2}, true}, Case{{1, 1}, {0, 1}, true}, Case{{1, 1}, {2, 2}, false},
                          Case{{1, 1}, {1, 1}, false}, Case{{0, 0}, {2, 0}, false}})
        EXPECT_EQ(game::SlidingPuzzleController::IsAdjacent(c.a, c.b), c.adjacent)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
}

}  // namespace
}  // namespace kv::test
