// The maze layout text: what is a row, what is refused (with the line named), and the merged wall
// rectangles covering exactly the '#' cells.
#include "game/level/MazeLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kv::test {
namespace {

using game::MazeCell;
using game::MazeLayout;
using ::testing::HasSubstr;

// Skipped lines take no row number: '#B#' is the fifth line of the text but row 2 of the maze. The
// comment line also opens with '#', the wall character, so a leading '#' alone does not make a
// row.
TEST(MazeLayoutParse, ReadsRowsSkippingCommentsBlankLinesAndCarriageReturns) {
    std::string error;
    auto maze = MazeLayout::Parse("# a comment: '#' wall, '.' floor\r\n\n###\r\nS.a\r\n#B#\n", &error);
    ASSERT_TRUE(maze) << error;
    EXPECT_EQ(maze->Rows(), 3);
    EXPECT_EQ(maze->Columns(), 3);
    EXPECT_EQ(maze->At(1, 0), 'S');
    EXPECT_EQ(maze->Find('a'), (MazeCell{1, 2}));
    EXPECT_EQ(maze->Find('B'), (MazeCell{2, 1}));
    EXPECT_FALSE(maze->Find('g'));
    // The walk through the built maze relies on this: its search asks IsWall about all four
    // neighbours and has no bounds check of its own before indexing. Column 3 is one past the open
    // 'a' at the grid's edge.
    EXPECT_TRUE(maze->IsWall(-1, 0)) << "outside the grid counts as wall";
    EXPECT_TRUE(maze->IsWall(1, 3));
}

TEST(MazeLayoutParse, RefusesBadTextNamingTheLine) {
    auto rows = [](int count, int columns) {
        std::string text;
        for (int i = 0; i < count; ++i) text += std::string(static_cast<size_t>(columns), '#') + "\n";
        return text;
    };
    // Line numbers count from 1. The cell limit trips at the first row that passes it: 31 x 33 =
    // 1023 still fits, 32 x 33 = 1056 does not. The NUL case passes its length, 6, because the
    // string would otherwise end at the NUL.
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"###\n#.\n###\n", "line 2: 2 cells where the rows above have 3"},
        // Bounded: a 300 x 300 maze took 20 s and a gigabyte to build.
        {rows(2, 65), "line 1: 65 cells in a row, more than the 64 a maze may have"},
        {rows(65, 3), "line 65: more than the 64 rows a maze may have"},
        {rows(32, 33), "line 32: more than the 1024 cells a maze may have"},
        {rows(5000, 5000), "line 1: 5000 cells in a row, more than the 64 a maze may have"},
        {std::string("##\n#\0\n", 6), "line 2: unknown cell character 0x00"},
        {"\x7F"
         "ELF\x02\x01",
         "line 1: unknown cell character 0x7F"},
        {"###\n#x#\n", "line 2: unknown cell character 'x'"},
        {"#.#\n#. \n", "line 2: unknown cell character ' '"},
        {"#a#\n#a#\n", "line 2: 'a' again (first on line 1)"},
        {"# only a comment\n\n", "no rows"},
        {"", "no rows"},
    };
    // 16 x 64 = 1024 meets the column and cell limits together; the null error pointer must be
    // accepted too.
    EXPECT_TRUE(MazeLayout::Parse(rows(16, 64), nullptr)) << "at the limits";
    for (const Case& c : cases) {
        std::string error;
        // Cut to 40 characters, as the largest case is about 25 MB of text.
        EXPECT_FALSE(MazeLayout::Parse(c.text, &error)) << c.text.substr(0, 40);
        EXPECT_EQ(error, c.message) << c.text.substr(0, 40);
    }
}

// Every wall cell in exactly one rectangle, no floor cell in any.
void ExpectExactCover(const MazeLayout& maze) {
    // One counter per cell, row by row: a missed wall stays 0, an overlap gives 2, and a covered
    // floor cell gives 1 where 0 is expected.
    std::vector<int> cover(static_cast<size_t>(maze.Rows() * maze.Columns()), 0);
    for (const auto& r : maze.WallRects())
        for (int y = r.row; y < r.row + r.rows; ++y)
            for (int x = r.column; x < r.column + r.columns; ++x) ++cover[static_cast<size_t>(y * maze.Columns() + x)];
    for (int y = 0; y < maze.Rows(); ++y)
        for (int x = 0; x < maze.Columns(); ++x)
            EXPECT_EQ(cover[static_cast<size_t>(y * maze.Columns() + x)], maze.IsWall(y, x) ? 1 : 0)
                << "cell " << y << "," << x;
}

TEST(MazeLayoutWallRects, MergeRunsAndStackIdenticalRunsCoveringExactlyTheWalls) {
    // Ten horizontal runs (1 + 2 + 3 + 3 + 1) stack into five rectangles, the fifth being the
    // two-cell block in the middle.
    auto maze = MazeLayout::Parse("#####\n#...#\n#.#.#\n#.#.#\n#####\n", nullptr);
    ASSERT_TRUE(maze);
    ExpectExactCover(*maze);
    // Top and bottom rows are one run each; the side columns stack into tall rectangles.
    EXPECT_EQ(maze->WallRects().size(), 5u);

    // A file that can't be opened leaves the text empty, so the parse below fails with "no rows".
    std::ifstream in(std::string(KV_SOURCE_ASSETS_DIR) + "/Art/maze.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto real = MazeLayout::Parse(text.str(), &error);
    ASSERT_TRUE(real) << "Assets/Art/maze.txt: " << error;
    ExpectExactCover(*real);
    // The start, both doors and the seven cards, which the walking and card tests look up by
    // letter.
    for (char c : std::string("SABabcdefg")) EXPECT_TRUE(real->Find(c)) << c;
}

}  // namespace
}  // namespace kv::test
