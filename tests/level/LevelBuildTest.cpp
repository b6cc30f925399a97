// RoomShell and MazeBuilder over small fixtures, probed through physics as a walker meets them:
// walls exactly where the layout has them, openings a body walks through, cards on their letters,
// and bad data that logs one line and builds nothing.
#include "tests/level/LevelFixture.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/CellVisibility.h"
#include "engine/render/RenderModule.h"
#include "game/GameRegistry.h"
#include "game/level/LevelGeometry.h"
#include "game/level/MazeBuilder.h"
#include "game/level/TextAsset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace kv::test {

bool LevelRuntime::Load(const std::string& objects) {
    provider.AddScene("Level Test", "{\"name\": \"Level Test\", \"objects\": " + objects + "}", "level_test.json");
    return runtime.LoadSceneNow("Level Test");
}

SceneObject* LevelRuntime::Find(const std::string& path) const { return SceneObject::Find(path); }

int LevelRuntime::LinesWith(const std::string& text) const {
    int n = 0;
    for (const auto& l : logLines) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
}

namespace {

using ::testing::HasSubstr;

void AddText(const std::string& name, const std::string& text) {
    std::string bytes = text;
    game::LoadTextAsset(name, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, AssetCatalog::Global(),
                        nullptr);
}

// 2 m cells from the origin; row r spans z -2r .. -2r-2, column c spans x 2c .. 2c+2; floor at y 0.
constexpr const char* kFixtureMaze =
    "# fixture\n"
    "#####\n"
    "S.a.#\n"
    "#.#b#\n"
    "#...A\n"
    "#####\n";

std::string MazeScene(const std::string& layoutName) {
    return R"([
      {"name": "Maze", "components": [{"type": "MazeBuilder", "layout": ")" +
           layoutName + R"(", "origin": [0, 0, 0],
        "cellSize": 2, "wallHeight": 3, "chunkColumns": 2, "cards": ["Cards/Card a", "Cards/Card b", "Cards/Card c"]}]},
      {"name": "Cards", "children": [
        {"name": "Card a", "position": [50, 1.2, 50]},
        {"name": "Card b", "position": [-50, 0.9, 50]},
        {"name": "Card c", "position": [7, 7, 7]}]}
    ])";
}

Vec3 CellCentre(int row, int column, float y) { return {2.0f * column + 1, y, -2.0f * row - 1}; }

// A box's faces are cut into cells of at most 1 m (the renderer lights such meshes at their
// vertices), covering the faces exactly once, each cell facing outwards, with the texture still
// in metres along each face's axes.
TEST(LevelGeometry, BoxFacesAreCutIntoMetreCellsCoveringTheSameSurface) {
    const Bounds box{{0.5f, 0, -2.2f}, {4.7f, 3.2f, -2}};
    Mesh mesh;
    game::AppendBox(mesh, box);
    mesh.RecalculateBounds();
    EXPECT_LE(mesh.LongestEdge(), std::sqrt(2.0f) + 1e-4f);
    const Vec3 size = box.max - box.min;
    double area = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vertex &a = mesh.vertices[mesh.indices[t]], &b = mesh.vertices[mesh.indices[t + 1]],
                     &c = mesh.vertices[mesh.indices[t + 2]];
        const Vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
        area += glm::length(cross) / 2;
        EXPECT_GT(glm::dot(cross, a.normal), 0) << "triangle " << t / 3 << " faces inwards";
    }
    EXPECT_NEAR(area, 2 * (size.x * size.y + size.x * size.z + size.y * size.z), 1e-3);
    for (const Vertex& v : mesh.vertices) {
        // x faces: (z, y); y faces: (x, z); z faces: (x, y).
        const Vec3& p = v.position;
        const Vec2 expected = v.normal.x != 0 ? Vec2{p.z, p.y} : v.normal.y != 0 ? Vec2{p.x, p.z} : Vec2{p.x, p.y};
        EXPECT_NEAR(v.uv.x, expected.x, 1e-4f);
        EXPECT_NEAR(v.uv.y, expected.y, 1e-4f);
    }
}

TEST(MazeBuilder, WallsStandExactlyOnTheHashCellsAndTheOpenBorderIsClosedExceptTheEntrance) {
    LevelRuntime level;
    AddText("fixture maze", kFixtureMaze);
    ASSERT_TRUE(level.Load(MazeScene("fixture maze")));
    auto maze = game::MazeLayout::Parse(kFixtureMaze, nullptr);
    ASSERT_TRUE(maze);
    const Vec3 kDirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    const int kStep[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};  // (row, column) of each direction
    for (int r = 0; r < maze->Rows(); ++r)
        for (int c = 0; c < maze->Columns(); ++c) {
            Vec3 centre = CellCentre(r, c, 1.5f);
            EXPECT_EQ(Physics::CheckCapsule(centre, centre, 0.3f), maze->IsWall(r, c)) << "cell " << r << "," << c;
            if (maze->IsWall(r, c)) continue;
            RaycastHit down;
            ASSERT_TRUE(Physics::Raycast(centre, {0, -1, 0}, down, 5)) << "floor under " << r << "," << c;
            EXPECT_NEAR(down.point.y, 0, 1e-4f);
            for (int d = 0; d < 4; ++d) {
                bool wallNext = maze->IsWall(r + kStep[d][0], c + kStep[d][1]);
                bool entranceOut = maze->At(r, c) == 'S' && c + kStep[d][1] < 0;
                RaycastHit hit;
                bool blocked = Physics::Raycast(centre, kDirs[d], hit, 1.5f);
                EXPECT_EQ(blocked, wallNext && !entranceOut) << "cell " << r << "," << c << " dir " << d;
                if (blocked) {
                    EXPECT_NEAR(hit.distance, 1, 1e-4f);
                }
            }
        }
    // Few objects: floor, ceiling, one wall mesh per two columns, the border.
    SceneObject* root = level.Find("Maze");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ChildCount(), 2u + 3u + 1u);
}

// The renderer learns the maze's cells while the builder is enabled: its walls where the layout has
// them, at the maze's place in the world, the entrance as the way in from outside.
TEST(MazeBuilder, RegistersWhatItsWallsHideWhileEnabled) {
    LevelRuntime level;
    AddText("fixture maze", kFixtureMaze);
    ASSERT_TRUE(level.Load(MazeScene("fixture maze")));
    SceneObject* root = level.Find("Maze");
    auto* builder = root->GetComponent<game::MazeBuilder>();
    const CellVisibility* grid = builder->Visibility();
    ASSERT_NE(grid, nullptr);
    EXPECT_THAT(CellVisibility::All(), ::testing::Contains(grid));
    auto maze = game::MazeLayout::Parse(kFixtureMaze, nullptr);
    for (int row = 0; row < maze->Rows(); ++row)
        for (int column = 0; column < maze->Columns(); ++column) {
            // Each cell's centre, 1.5 m above the floor, is found in the cell the layout gives it.
            CellVisibility::View view = grid->ViewFrom(CellCentre(row, column, 1.5f));
            EXPECT_EQ(view.place == CellVisibility::View::Place::SolidCell, maze->IsWall(row, column))
                << row << ", " << column;
            EXPECT_EQ(grid->IsSolid(view.cell), maze->IsWall(row, column)) << row << ", " << column;
        }
    EXPECT_TRUE(grid->SeenFromOutside(grid->ViewFrom(CellCentre(1, 0, 1.5f)).cell)) << "the entrance";
    EXPECT_EQ(grid->ViewFrom({1, 5, -3}).place, CellVisibility::View::Place::Outside) << "above the ceiling";

    root->SetActive(false);
    EXPECT_THAT(CellVisibility::All(), ::testing::Not(::testing::Contains(grid)));
    root->SetActive(true);
    EXPECT_THAT(CellVisibility::All(), ::testing::Contains(grid));
}

TEST(MazeBuilder, CardsLandOnTheirLettersKeepingTheirHeight) {
    LevelRuntime level;
    AddText("fixture maze", kFixtureMaze);
    ASSERT_TRUE(level.Load(MazeScene("fixture maze")));
    EXPECT_EQ(level.Find("Cards/Card a")->GetTransform().Position(), CellCentre(1, 2, 1.2f));
    EXPECT_EQ(level.Find("Cards/Card b")->GetTransform().Position(), CellCentre(2, 3, 0.9f));
    // No 'c' in this layout: that card stays where it was, with one line.
    EXPECT_EQ(level.Find("Cards/Card c")->GetTransform().Position(), Vec3(7, 7, 7));
    EXPECT_EQ(level.LinesWith("[MazeBuilder]"), 1);
    EXPECT_EQ(level.LinesWith("'c'"), 1);
}

TEST(MazeBuilder, BadOrMissingLayoutLogsOneLineAndBuildsNothing) {
    AddText("ragged maze", "#####\nS..#\n#####\n");
    AddText("foreign maze", "#####\nS.x.#\n#####\n");
    struct Case {
        const char* layout;
        const char* says;
    } cases[] = {
        {"ragged maze", "line 2: 4 cells where the rows above have 5"},
        {"foreign maze", "unknown cell character 'x'"},
        {"no such maze", "(layout)"},
    };
    for (const Case& c : cases) {
        LevelRuntime level;
        level.Load(MazeScene(c.layout));
        SceneObject* root = level.Find("Maze");
        ASSERT_NE(root, nullptr) << c.layout;
        EXPECT_EQ(root->ChildCount(), 0u) << c.layout;
        EXPECT_EQ(level.LinesWith("[MazeBuilder]"), 1) << c.layout;
        EXPECT_EQ(level.LinesWith(c.says), 1) << c.layout;
        EXPECT_EQ(level.Find("Cards/Card a")->GetTransform().Position(), Vec3(50, 1.2f, 50)) << c.layout;
    }
}

// A 6 x 8 room, floor at 0, ceiling at 3: a door in the east wall, the north side open from corner
// to corner, one opening naming no wall.
constexpr const char* kRoomScene = R"([
  {"name": "Room", "components": [{"type": "RoomShell", "min": [0, 0], "max": [6, 8], "floorY": 0, "ceilingY": 3,
    "openings": [{"wall": "east", "at": 4}, {"wall": "north", "at": 3, "width": 6, "height": 0, "frame": false},
                 {"wall": "nort", "at": 1}, {"wall": "west", "at": 20}]}]}
])";

TEST(RoomShell, BodyWalksThroughOpeningsAndIsStoppedByWallsAndHeaders) {
    LevelRuntime level;
    ASSERT_TRUE(level.Load(kRoomScene));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 2, 4}, {0, -1, 0}, hit, 5));
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({3, 1, 4}, {0, 1, 0}, hit, 5));
    EXPECT_NEAR(hit.point.y, 3, 1e-4f);
    // Under the door's head (2.4 m) the way east is open; above it the header stops a ray.
    EXPECT_FALSE(Physics::Raycast({3, 2.3f, 4}, {1, 0, 0}, 10));
    ASSERT_TRUE(Physics::Raycast({3, 2.5f, 4}, {1, 0, 0}, hit, 10));
    EXPECT_NEAR(hit.point.x, 5.8f, 1e-4f);

    Walker door = Walker::At({3, 0, 4});
    EXPECT_TRUE(door.WalkTo({8, 0, 4})) << "through the east door, stopped at " << door.Feet().x;
    Walker wall = Walker::At({3, 0, 1.5f});
    EXPECT_FALSE(wall.WalkTo({8, 0, 1.5f}, 200));
    EXPECT_NEAR(wall.Feet().x, 5.8f - 0.4f, 0.1f);
    Walker open = Walker::At({0.8f, 0, 6});
    EXPECT_TRUE(open.WalkTo({0.8f, 0, 9})) << "the north side is open from corner to corner";

    EXPECT_EQ(level.LinesWith("[RoomShell]"), 2);
    EXPECT_EQ(level.LinesWith("\"nort\""), 1);
    EXPECT_EQ(level.LinesWith("west"), 1);
}

}  // namespace
}  // namespace kv::test
