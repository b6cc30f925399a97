// MazeLayout: the maze as a grid of cells read from its text (Assets/Art/maze.txt), the one source
// that both the maze in the world and the maze papers are drawn from.
//
// Text: one character per cell, one line per row, the first row the north side. Blank lines and
// comment lines (starting with "# ", hash and space) are skipped; every other line is a row.
//   '#' wall   '.' floor   'S' entrance   'A' 'B' the ending doors   'a'..'g' the seven card places
// Every row has the same length; each letter appears at most once. A maze has at most kMaxRows
// rows, kMaxColumns columns and kMaxCells cells (a few times the game's own 11 x 17): the world
// builds a block per wall run and a visibility table per cell pair, which grow past any frame
// budget (and memory) long before a text file does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::game {

struct MazeCell {
    int row = 0;
    int column = 0;
    bool operator==(const MazeCell&) const = default;
};

// A rectangle of cells: rows [row, row + rows), columns [column, column + columns).
struct MazeCellRect {
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    bool operator==(const MazeCellRect&) const = default;
};

class MazeLayout {
public:
    static constexpr std::string_view kCellCharacters = "#.SABabcdefg";
    static constexpr int kMaxRows = 64;
    static constexpr int kMaxColumns = 64;
    static constexpr int kMaxCells = 1024;

    // Reads `text`; on a fault returns nothing and sets *error to one line naming it
    // ("line 7: 16 cells where the rows above have 17").
    static std::optional<MazeLayout> Parse(std::string_view text, std::string* error);

    int Rows() const { return static_cast<int>(rows_.size()); }
    int Columns() const { return rows_.empty() ? 0 : static_cast<int>(rows_[0].size()); }
    // The cell's character; '#' outside the grid.
    char At(int row, int column) const;
    bool IsWall(int row, int column) const { return At(row, column) == '#'; }
    // The cell holding `c`, if any.
    std::optional<MazeCell> Find(char c) const;
    // Disjoint rectangles that together cover exactly the wall cells: runs along each row, and a
    // run stacked on the identical run of the rows below it.
    std::vector<MazeCellRect> WallRects() const;

private:
    std::vector<std::string> rows_;
};

}  // namespace kv::game
