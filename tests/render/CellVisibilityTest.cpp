// What the walls of a grid level hide: cell-to-cell sight, that no cell that can be seen is judged
// hidden, which objects the renderer may skip from inside and from outside, and the frame plan.
#include "engine/core/SceneLoader.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/CellVisibility.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace kv {
namespace {

// A grid from text: the first line is the northern row (the highest j), '#' solid, 'P' an open
// portal, anything else open. Cells are 2 m from (0, 0); the shell spans y 0 to 3.
struct Grid {
    std::vector<std::string> lines;
    int columns = 0, rows = 0;
    std::vector<uint8_t> solid;
    std::vector<int> portals;

    explicit Grid(std::vector<std::string> text) : lines(std::move(text)) {
        rows = static_cast<int>(lines.size());
        columns = static_cast<int>(lines[0].size());
        solid.resize(static_cast<size_t>(rows * columns));
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                char c = lines[static_cast<size_t>(rows - 1 - j)][static_cast<size_t>(i)];
                solid[static_cast<size_t>(j * columns + i)] = c == '#';
                if (c == 'P') portals.push_back(j * columns + i);
            }
    }
    CellVisibility Build() const { return CellVisibility({0, 0}, 2, columns, rows, 0, 3, solid, portals); }
    int Cell(int i, int j) const { return j * columns + i; }
};

// A corridor along the north side entered from the west through a portal, a leg down its west end,
// a leg down its east end that turns west into a dead end, and a closed room nobody reaches.
const Grid kCorridors({
    "#########",
    "P.......#",
    "#.#####.#",
    "#.#...#.#",
    "#.####..#",
    "#########",
});

// Cell (i, j) of kCorridors as a box of world bounds 1 m high (x, z in cells of 2 m).
Bounds InCell(float i, float j, float size = 0.5f) {
    Vec3 centre{2 * i + 1, 1, 2 * j + 1};
    return Bounds{centre - Vec3(size / 2), centre + Vec3(size / 2)};
}

TEST(CellVisibilityTest, CellsSeeAlongCorridorsAndNotRoundCornersOrThroughWalls) {
    CellVisibility v = kCorridors.Build();
    auto c = [](int i, int j) { return kCorridors.Cell(i, j); };
    struct Case {
        int from, to;
        bool seen;
        const char* what;
    } cases[] = {
        {c(1, 4), c(7, 4), true, "along the north corridor"},
        {c(1, 4), c(1, 1), true, "down the west leg from its top"},
        {c(7, 4), c(1, 1), false, "round the corner from the corridor's far end"},
        {c(4, 4), c(6, 1), false, "round two corners into the dead end"},
        {c(7, 1), c(6, 1), true, "along the dead end from its corner"},
        {c(1, 4), c(4, 2), false, "into the closed room"},
        {c(1, 4), c(4, 3), true, "a wall cell beside the corridor shows its face"},
        {c(1, 4), c(4, 1), false, "a wall cell with no seen neighbour"},
        {c(4, 3), c(1, 4), false, "from a solid cell nothing is known to be seen"},
        {c(1, 4), c(0, 4), true, "the portal at the corridor's end"},
    };
    for (const Case& k : cases) EXPECT_EQ(v.Sees(k.from, k.to), k.seen) << k.what;
    EXPECT_TRUE(v.SeenFromOutside(c(7, 4))) << "the portal looks down the corridor";
    EXPECT_FALSE(v.SeenFromOutside(c(6, 1))) << "but not into the dead end";
}

// Errs on the side of seeing: any two points joined by a straight line that crosses no solid cell
// lie in cells that see each other. Scattered pillars give many slanted sight lines, some of them
// through slits between the corners of two pillars.
TEST(CellVisibilityTest, NoCellThatCanBeSeenIsJudgedHidden) {
    const Grid grid({
        "############",
        "#...#..#...#",
        "#.#...#..#.#",
        "#..#.#...#.#",
        "##...#.#...#",
        "#..#...#.#.#",
        "#.#..#...#.#",
        "#....#.#...#",
        "#.#.#...#..#",
        "############",
    });
    CellVisibility v = grid.Build();
    // Exact: the segment against every solid cell's square (cell units).
    auto clear = [&](Vec2 p, Vec2 q) {
        for (int j = 0; j < grid.rows; ++j)
            for (int i = 0; i < grid.columns; ++i) {
                if (!grid.solid[static_cast<size_t>(grid.Cell(i, j))]) continue;
                float enter = 0, leave = 1;
                for (int axis = 0; axis < 2; ++axis) {
                    const float lo = static_cast<float>(axis ? j : i), d = q[axis] - p[axis];
                    if (std::abs(d) < 1e-9f) {
                        if (p[axis] < lo || p[axis] > lo + 1) enter = 2;
                        continue;
                    }
                    float t0 = (lo - p[axis]) / d, t1 = (lo + 1 - p[axis]) / d;
                    if (t0 > t1) std::swap(t0, t1);
                    enter = std::max(enter, t0);
                    leave = std::min(leave, t1);
                }
                if (enter <= leave) return false;
            }
        return true;
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(0.0f, 1.0f);
    int clearLines = 0;
    for (int n = 0; n < 200000; ++n) {
        Vec2 p{along(random) * static_cast<float>(grid.columns), along(random) * static_cast<float>(grid.rows)};
        Vec2 q{along(random) * static_cast<float>(grid.columns), along(random) * static_cast<float>(grid.rows)};
        if (!clear(p, q)) continue;
        ++clearLines;
        const int from = grid.Cell(static_cast<int>(p.x), static_cast<int>(p.y));
        const int to = grid.Cell(static_cast<int>(q.x), static_cast<int>(q.y));
        ASSERT_TRUE(v.Sees(from, to)) << "a clear line from (" << p.x << ", " << p.y << ") to (" << q.x << ", " << q.y
                                      << ")";
    }
    EXPECT_GT(clearLines, 1000) << "the fixture has enough open sight lines to mean something";
}

TEST(CellVisibilityTest, WhatMayBeSeenFromInsideAndOutside) {
    CellVisibility v = kCorridors.Build();
    const Bounds outsideWest{{-6, 0, 8}, {-5, 1, 9}};    // beyond the portal
    const Bounds edgeWall{{17.5f, 0, 2}, {18, 3, 4}};    // on the grid's east face
    const Bounds ceilingSlab{{2, 2.8f, 8}, {4, 3, 10}};  // reaches the shell's top
    struct Case {
        Vec3 camera;
        Bounds object;
        bool mayBeSeen;
        const char* what;
    } cases[] = {
        {{3, 1.5f, 9}, InCell(7, 4), true, "inside: down the corridor"},
        {{3, 1.5f, 9}, InCell(6, 1), false, "inside: in the dead end round the corners"},
        {{3, 1.5f, 9}, InCell(4, 2), false, "inside: in the closed room"},
        {{3, 1.5f, 9}, outsideWest, true, "inside: outside, through the portal the corridor sees"},
        {{13, 1.5f, 3}, outsideWest, false, "inside the dead end: the portal is out of sight"},
        {{13, 1.5f, 3},
         Bounds{{2, 0, 2}, {16, 1, 4}},
         true,
         "inside: an object covering a seen cell among hidden ones"},
        {{-4, 1.5f, 9}, InCell(5, 4), true, "outside: in a cell the portal sees"},
        {{-4, 1.5f, 9}, InCell(6, 1), false, "outside: in a cell the portal does not see"},
        {{-4, 1.5f, 9}, edgeWall, true, "outside: the shell's outer face"},
        {{-4, 1.5f, 9}, ceilingSlab, true, "outside: a slab in a seen cell"},
        {{3, 10, 3}, Bounds{{2, 2.8f, 2}, {4, 3, 4}}, true, "above the roof: the top of the ceiling"},
        {{3, 10, 3}, InCell(6, 1), false, "above the roof: what the ceiling hides"},
        {{9, 1.5f, 7}, InCell(6, 1), true, "in a solid cell: everything"},
    };
    for (const Case& k : cases) EXPECT_EQ(v.MayBeSeen(v.ViewFrom(k.camera), k.object), k.mayBeSeen) << k.what;
}

TEST(CellVisibilityTest, TheFramePlanSkipsWhatARegisteredGridHides) {
    RegisterRenderComponents();
    HeadlessPlatform platform{Vec2{1280, 720}};
    Runtime runtime{&platform};
    AssetCatalog catalog;
    RegisterBuiltinMeshes(catalog);
    auto wall = std::make_unique<Material>();
    wall->SetName("Wall");
    catalog.Add(std::move(wall));
    JsonSceneProvider provider{&catalog};
    RenderSystem renderer;
    runtime.SetSceneProvider(&provider);
    runtime.AddSystem(&renderer);
    // The camera at the west end of the north corridor looking east: one box down the corridor,
    // one behind the corridor's south wall in the dead end, both in the frustum.
    provider.AddScene("S", R"({"name": "S", "objects": [
      {"name": "Camera", "position": [3, 1.5, 9], "rotation": [0, 100, 0], "components": [{"type": "Camera"}]},
      {"name": "Down the corridor", "position": [15, 1, 9], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
      {"name": "In the dead end", "position": [13, 1, 3], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]}
    ]})",
                      "S.json");
    ASSERT_TRUE(runtime.LoadSceneNow("S"));
    runtime.Tick(1.0 / 60);
    EXPECT_EQ(renderer.LastPlan().opaque.size(), 2u) << "no grid registered: both drawn";

    CellVisibility grid = kCorridors.Build();
    CellVisibility::Register(&grid);
    runtime.Tick(1.0 / 60);
    CellVisibility::Unregister(&grid);
    ASSERT_EQ(renderer.LastPlan().opaque.size(), 1u);
    EXPECT_EQ(renderer.LastPlan().opaque[0].model[3].x, 15);
    EXPECT_EQ(renderer.LastStats().occluded, 1);
}

}  // namespace
}  // namespace kv
