/*
 * Builds a maze level from a text layout when the component awakes: it parses the text, creates
 * the floor, ceiling, wall, skirting and border parts, moves the cards to their lettered cells and
 * prepares a visibility grid. Build works in the builder's own space, where rows advance towards
 * negative z, while PlaceCards and BuildVisibility convert to world positions. Renderers hold raw
 * pointers to the meshes in meshes_, so those must live as long as the parts. OnEnable registers
 * the grid Awake left, so Awake has to come first.
 */
#include "game/level/MazeBuilder.h"

#include "engine/core/Log.h"
#include "engine/render/CellVisibility.h"
#include "engine/render/Material.h"
#include "game/level/LevelGeometry.h"
#include "game/level/TextAsset.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kv::game {

void MazeBuilder::Describe(Fields<MazeBuilder>& f) {
    // A layout the reader refuses (empty, not text, too big) is a content error of the scene that
    // names it, which scenecheck reports, not only a warning when the maze is built.
    f.Field("layout", &MazeBuilder::layout).Check([](TextAsset* const& text, std::string* reason) {
        // An unset layout passes, since Awake deals with that case; only text that fails to parse
        // is refused. The parsed result is dropped here, and Awake parses again.
        std::string error;
        if (text == nullptr || MazeLayout::Parse(text->text, &error)) return true;
        *reason = "maze \"" + text->Name() + "\": " + error;
        return false;
    });
    f.Field("origin", &MazeBuilder::origin);
    f.Field("cellSize", &MazeBuilder::cellSize);
    f.Field("wallHeight", &MazeBuilder::wallHeight);
    f.Field("slabThickness", &MazeBuilder::slabThickness);
    f.Field("borderThickness", &MazeBuilder::borderThickness);
    f.Field("chunkColumns", &MazeBuilder::chunkColumns);
    f.Field("chunkRows", &MazeBuilder::chunkRows);
    f.Field("floorMaterial", &MazeBuilder::floorMaterial);
    f.Field("wallMaterial", &MazeBuilder::wallMaterial);
    f.Field("ceilingMaterial", &MazeBuilder::ceilingMaterial);
    f.Field("trimMaterial", &MazeBuilder::trimMaterial);
    f.Field("trimHeight", &MazeBuilder::trimHeight);
    f.Field("trimDepth", &MazeBuilder::trimDepth);
    f.Field("cards", &MazeBuilder::cards);
}

// The result is in the builder's space at floor height, with half a cell added to reach the
// middle. With origin 0 and cellSize 4, row 1, column 2 gives x = 2.5 * 4 = 10 and z = -1.5 * 4 =
// -6.
Vec3 MazeBuilder::CellCentre(int row, int column) const {
    return {origin.x + (static_cast<float>(column) + 0.5f) * cellSize, origin.y,
            origin.z - (static_cast<float>(row) + 0.5f) * cellSize};
}

void MazeBuilder::Awake() {
    if (!layout) {
        Log::Warning("[MazeBuilder] " + Name() + ": 미로 배치(layout)가 없어 만들지 않습니다.");
        return;
    }
    if (cellSize <= 0 || wallHeight <= 0) {
        Log::Warning("[MazeBuilder] " + Name() + ": cellSize와 wallHeight는 0보다 커야 합니다.");
        return;
    }
    std::string error;
    layout_ = MazeLayout::Parse(layout->text, &error);
    if (!layout_) {
        Log::Warning("[MazeBuilder] " + Name() + ": 미로 배치 \"" + layout->Name() + "\"를 읽을 수 없습니다: " + error);
        return;
    }
    Build(*layout_);
    PlaceCards(*layout_);
    BuildVisibility(*layout_);
}

MazeBuilder::MazeBuilder() = default;
// Members are destroyed after this body runs, so the grid is unregistered while its pointer is
// still valid.
MazeBuilder::~MazeBuilder() { CellVisibility::Unregister(visibility_.get()); }

void MazeBuilder::OnEnable() { CellVisibility::Register(visibility_.get()); }

void MazeBuilder::OnDisable() { CellVisibility::Unregister(visibility_.get()); }

void MazeBuilder::BuildVisibility(const MazeLayout& maze) {
    const Mat4 frame = GetTransform().LocalToWorld();
    // The grid is described by one corner and a cell size along the world axes, so it fits a
    // builder that is only moved. Otherwise visibility_ stays null, though the geometry and cards
    // are already in place.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            if (std::abs(frame[a][b] - (a == b ? 1.0f : 0.0f)) > 1e-4f) return;  // turned or scaled
    const Vec3 at = Vec3(frame[3]);
    const int rows = maze.Rows(), columns = maze.Columns();
    // The grid's rows run north from the maze's south edge; the layout's rows run south.
    std::vector<uint8_t> solid(static_cast<size_t>(rows * columns));
    std::vector<int> portals;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // Flips the row order and keeps the columns. In a maze of 3 rows and 4 columns, layout
            // row 0, column 1 becomes (3 - 1 - 0) * 4 + 1 = 9, and layout row 2, column 1 becomes
            // 1.
            const int cell = (rows - 1 - row) * columns + column;
            solid[static_cast<size_t>(cell)] = maze.IsWall(row, column) ? 1 : 0;
            if (maze.At(row, column) == 'S') portals.push_back(cell);
        }
    // The corner is the maze's lowest x and z: rows lower z, so the south edge lies rows *
    // cellSize below origin.z. The height range takes in both slabs as well.
    visibility_ = std::make_unique<CellVisibility>(
        Vec2{at.x + origin.x, at.z + origin.z - cellSize * static_cast<float>(rows)}, cellSize, columns, rows,
        at.y + origin.y - slabThickness, at.y + origin.y + wallHeight + slabThickness, std::move(solid),
        std::move(portals));
}

void MazeBuilder::Build(const MazeLayout& maze) {
    const float s = cellSize, y0 = origin.y, y1 = origin.y + wallHeight;
    const float x0 = origin.x, x1 = origin.x + s * static_cast<float>(maze.Columns());
    const float zTop = origin.z, zBottom = origin.z - s * static_cast<float>(maze.Rows());
    // The minimum z comes from the far row and the maximum from the near one, because z falls as
    // rows grow.
    auto cellBox = [&](int row, int column, int rows, int columns) {
        return Bounds{{x0 + s * static_cast<float>(column), y0, origin.z - s * static_cast<float>(row + rows)},
                      {x0 + s * static_cast<float>(column + columns), y1, origin.z - s * static_cast<float>(row)}};
    };

    SceneObject& self = Object();
    // A chunkColumns below 1 counts as 1, whereas a chunkRows of 0 or less makes each tile as deep
    // as the maze. The tile counts round up: 10 columns in tiles of 4 give (10 + 3) / 4 = 3, the
    // last one 2 wide.
    const int tileColumns = std::max(1, chunkColumns);
    const int tileRows = chunkRows > 0 ? chunkRows : maze.Rows();
    const int tilesAcross = (maze.Columns() + tileColumns - 1) / tileColumns;
    const int tilesDown = (maze.Rows() + tileRows - 1) / tileRows;

    // Floor and ceiling: whole slabs, or one slab per tile that has an open cell.
    if (chunkRows <= 0) {
        CreateLevelPart(self, "Floor", {Bounds{{x0, y0 - slabThickness, zBottom}, {x1, y0, zTop}}}, floorMaterial, true,
                        meshes_);
        CreateLevelPart(self, "Ceiling", {Bounds{{x0, y1, zBottom}, {x1, y1 + slabThickness, zTop}}}, ceilingMaterial,
                        true, meshes_);
    } else {
        std::vector<Bounds> floors, ceilings;
        for (int tr = 0; tr < tilesDown; ++tr)
            for (int tc = 0; tc < tilesAcross; ++tc) {
                const int row = tr * tileRows, column = tc * tileColumns;
                const int rows = std::min(tileRows, maze.Rows() - row);
                const int columns = std::min(tileColumns, maze.Columns() - column);
                bool open = false;
                for (int r = row; r < row + rows; ++r)
                    for (int c = column; c < column + columns; ++c) open = open || !maze.IsWall(r, c);
                if (!open) continue;
                Bounds tile = cellBox(row, column, rows, columns);
                floors.push_back({{tile.min.x, y0 - slabThickness, tile.min.z}, {tile.max.x, y0, tile.max.z}});
                ceilings.push_back({{tile.min.x, y1, tile.min.z}, {tile.max.x, y1 + slabThickness, tile.max.z}});
            }
        // The two lists grow in step, so one number names the floor and ceiling of the same tile;
        // tiles without an open cell are not counted.
        for (size_t i = 0; i < floors.size(); ++i) {
            CreateLevelPart(self, "Floor " + std::to_string(i + 1), {floors[i]}, floorMaterial, true, meshes_);
            CreateLevelPart(self, "Ceiling " + std::to_string(i + 1), {ceilings[i]}, ceilingMaterial, true, meshes_);
        }
    }

    // Boxes grouped by tile, one child "PREFIX 1".."PREFIX n" per tile that has any (in tile order).
    using TileBoxes = std::map<std::pair<int, int>, std::vector<Bounds>>;
    auto createPerTile = [&](const std::string& prefix, const TileBoxes& tiles, Material* material, bool solid) {
        int index = 0;
        for (const auto& [tile, boxes] : tiles)
            if (!boxes.empty())
                CreateLevelPart(self, prefix + " " + std::to_string(++index), boxes, material, solid, meshes_);
    };

    // Wall blocks, cut at the tile lines: one mesh per tile.
    TileBoxes tiles;
    // A rectangle may span several tiles, and each loop starts at the tile holding its first cell.
    // With 4-column tiles, a rectangle at column 2 that is 7 wide is cut into columns 2-3, 4-7 and
    // 8.
    for (const MazeCellRect& r : maze.WallRects())
        for (int tr = r.row / tileRows; tr * tileRows < r.row + r.rows; ++tr)
            for (int tc = r.column / tileColumns; tc * tileColumns < r.column + r.columns; ++tc) {
                const int row = std::max(r.row, tr * tileRows), column = std::max(r.column, tc * tileColumns);
                const int rowEnd = std::min(r.row + r.rows, (tr + 1) * tileRows);
                const int columnEnd = std::min(r.column + r.columns, (tc + 1) * tileColumns);
                tiles[{tr, tc}].push_back(cellBox(row, column, rowEnd - row, columnEnd - column));
            }
    createPerTile("Walls", tiles, wallMaterial, true);

    // Skirting: along each side of a floor cell that faces a wall cell or the border (not the entrance),
    // one mesh per tile like the walls, so that the strips the walls hide are not drawn either.
    if (trimMaterial && trimHeight > 0 && trimDepth > 0) {
        const float h = std::min(trimHeight, wallHeight), d = trimDepth;
        TileBoxes trimTiles;
        for (int row = 0; row < maze.Rows(); ++row)
            for (int column = 0; column < maze.Columns(); ++column) {
                if (maze.IsWall(row, column)) continue;
                Bounds cell = cellBox(row, column, 1, 1);
                const bool entrance = maze.At(row, column) == 'S';
                // This lookup creates an entry even for a cell that gets no strip, which is why
                // createPerTile skips empty lists.
                std::vector<Bounds>& trims = trimTiles[{row / tileRows, column / tileColumns}];
                if (maze.IsWall(row - 1, column))
                    trims.push_back({{cell.min.x, y0, cell.max.z - d}, {cell.max.x, y0 + h, cell.max.z}});
                if (maze.IsWall(row + 1, column))
                    trims.push_back({{cell.min.x, y0, cell.min.z}, {cell.max.x, y0 + h, cell.min.z + d}});
                // At column 0 the neighbour is column -1, outside the layout, which counts as wall
                // for the skirting; the entrance is exempted there so that no strip crosses the
                // way in.
                if (maze.IsWall(row, column - 1) && !(entrance && column == 0))
                    trims.push_back({{cell.min.x, y0, cell.min.z}, {cell.min.x + d, y0 + h, cell.max.z}});
                if (maze.IsWall(row, column + 1))
                    trims.push_back({{cell.max.x - d, y0, cell.min.z}, {cell.max.x, y0 + h, cell.max.z}});
            }
        createPerTile("Trim", trimTiles, trimMaterial, false);
    }

    // Open border cells (the ending doors' alcoves) are closed on their outer side.
    const float b = borderThickness;
    std::vector<Bounds> border;
    for (int row = 0; row < maze.Rows(); ++row)
        for (int column = 0; column < maze.Columns(); ++column) {
            char c = maze.At(row, column);
            // Wall cells close themselves, and the entrance must stay open. A corner cell passes
            // at least two of the tests below and gets a box for each, lying outside the grid so
            // that the cell keeps its full size.
            if (c == '#' || c == 'S') continue;
            Bounds cell = cellBox(row, column, 1, 1);
            if (row == 0) border.push_back({{cell.min.x, y0, zTop}, {cell.max.x, y1, zTop + b}});
            if (row == maze.Rows() - 1) border.push_back({{cell.min.x, y0, zBottom - b}, {cell.max.x, y1, zBottom}});
            if (column == 0) border.push_back({{x0 - b, y0, cell.min.z}, {x0, y1, cell.max.z}});
            if (column == maze.Columns() - 1) border.push_back({{x1, y0, cell.min.z}, {x1 + b, y1, cell.max.z}});
        }
    if (!border.empty()) CreateLevelPart(self, "Border", border, wallMaterial, true, meshes_);
}

void MazeBuilder::PlaceCards(const MazeLayout& maze) {
    const Transform& frame = GetTransform();
    for (size_t i = 0; i < cards.size(); ++i) {
        SceneObject* card = cards[i].Get();
        // An empty slot is skipped without shifting the letters: cards[2] looks for kFirstCard + 2
        // even when cards[1] is unset.
        if (!card) continue;
        char letter = static_cast<char>(kFirstCard + static_cast<int>(i));
        std::optional<MazeCell> cell = maze.Find(letter);
        if (!cell) {
            Log::Warning("[MazeBuilder] " + Name() + ": 미로에 '" + std::string(1, letter) + "' 칸이 없어 " +
                         card->Name() + "을(를) 옮기지 않습니다.");
            continue;
        }
        // Going through the transform lets the cards follow a builder that is moved or turned.
        // Only x and z are taken from the cell; the card keeps the height it had.
        Vec3 place = frame.TransformPoint(CellCentre(cell->row, cell->column));
        Transform& t = card->GetTransform();
        t.SetPosition({place.x, t.Position().y, place.z});
    }
}

}  // namespace kv::game
