/*
 * Turns the maze text into a checked grid of characters and answers questions about it. Parse
 * takes the text line by line and gives up at the first fault, so a layout it returns is
 * rectangular, within the size limits and holds each letter at most once. At, Find and WallRects
 * then read that grid without changing it, and they depend on its rows having one length.
 */
#include "game/level/MazeLayout.h"

#include <cstdio>
#include <map>

namespace kv::game {

std::optional<MazeLayout> MazeLayout::Parse(std::string_view text, std::string* error) {
    auto fail = [error](std::string message) -> std::optional<MazeLayout> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    MazeLayout layout;
    std::map<char, int> letterLine;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Skipped lines count too, so the number in a message matches the line in the text.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // No row is lost here: a space is not a cell character, so a line starting with "# " could
        // not be one, while "##" or "#." still is.
        if (line.empty() || line.starts_with("# ")) continue;
        std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (line.size() > static_cast<size_t>(kMaxColumns))
            return fail(where + std::to_string(line.size()) + " cells in a row, more than the " +
                        std::to_string(kMaxColumns) + " a maze may have");
        if (layout.rows_.size() == static_cast<size_t>(kMaxRows))
            return fail(where + "more than the " + std::to_string(kMaxRows) + " rows a maze may have");
        for (char c : line) {
            if (kCellCharacters.find(c) == std::string_view::npos) {
                const bool printable = c >= ' ' && c < 0x7F;
                char code[8];
                // Without the cast a byte above 0x7F could be sign-extended and print as more than
                // two digits.
                std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(c));
                return fail(where + "unknown cell character " +
                            (printable ? "'" + std::string(1, c) + "'" : std::string(code)));
            }
            if (c == '#' || c == '.') continue;
            auto [it, fresh] = letterLine.emplace(c, lineNumber);
            if (!fresh)
                return fail(where + "'" + std::string(1, c) + "' again (first on line " + std::to_string(it->second) +
                            ")");
        }
        if (!layout.rows_.empty() && line.size() != layout.rows_[0].size())
            return fail(where + std::to_string(line.size()) + " cells where the rows above have " +
                        std::to_string(layout.rows_[0].size()));
        // Both factors are at most 64 here, so the product cannot overflow. Rows of 32 cells fit
        // 32 times (1024); a 33rd makes 1056 and fails.
        if ((layout.rows_.size() + 1) * line.size() > static_cast<size_t>(kMaxCells))
            return fail(where + "more than the " + std::to_string(kMaxCells) + " cells a maze may have");
        layout.rows_.emplace_back(line);
    }
    if (layout.rows_.empty()) return fail("no rows");
    return layout;
}

char MazeLayout::At(int row, int column) const {
    if (row < 0 || column < 0 || row >= Rows() || column >= Columns()) return '#';
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

std::optional<MazeCell> MazeLayout::Find(char c) const {
    for (int r = 0; r < Rows(); ++r)
        for (int col = 0; col < Columns(); ++col)
            if (At(r, col) == c) return MazeCell{r, col};
    return std::nullopt;
}

// For the rows "##.", "##.", "#.." the first two runs are equal and merge into {0, 0, 2, 2}; the
// third is narrower, so it starts its own {2, 0, 1, 1}.
std::vector<MazeCellRect> MazeLayout::WallRects() const {
    std::vector<MazeCellRect> done;
    std::vector<MazeCellRect> open;  // runs of the previous row, still growing downwards
    for (int r = 0; r < Rows(); ++r) {
        std::vector<MazeCellRect> runs;
        for (int c = 0; c < Columns();) {
            if (!IsWall(r, c)) {
                ++c;
                continue;
            }
            int start = c;
            while (c < Columns() && IsWall(r, c)) ++c;
            runs.push_back({r, start, 1, c - start});
        }
        std::vector<MazeCellRect> next;
        for (MazeCellRect run : runs) {
            for (auto it = open.begin(); it != open.end(); ++it)
                if (it->column == run.column && it->columns == run.columns) {
                    run = *it;
                    ++run.rows;
                    open.erase(it);
                    break;
                }
            next.push_back(run);
        }
        // What is left in `open` met no equal run in this row, so it can grow no further.
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

}  // namespace kv::game
