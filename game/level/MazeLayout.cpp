#include "game/level/MazeLayout.h"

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
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.starts_with("# ")) continue;
        std::string where = "line " + std::to_string(lineNumber) + ": ";
        for (char c : line) {
            if (kCellCharacters.find(c) == std::string_view::npos)
                return fail(where + "unknown cell character '" + std::string(1, c) + "'");
            if (c == '#' || c == '.') continue;
            auto [it, fresh] = letterLine.emplace(c, lineNumber);
            if (!fresh)
                return fail(where + "'" + std::string(1, c) + "' again (first on line " + std::to_string(it->second) + ")");
        }
        if (!layout.rows_.empty() && line.size() != layout.rows_[0].size())
            return fail(where + std::to_string(line.size()) + " cells where the rows above have " +
                        std::to_string(layout.rows_[0].size()));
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
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

}  // namespace kv::game
