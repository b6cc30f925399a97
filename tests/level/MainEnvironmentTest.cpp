// The real building of "03 Main Scene" ("Main Environment" alone, from the source folders and the
// generated art): the player's start stands on the floor, a body of the player's size walks through
// every gate of the layout, and through the maze from the entrance to both ending doors and every
// card, cell by cell along the shortest way the layout text gives.
#include "tests/level/LevelFixture.h"

#include "engine/core/Asset.h"
#include "game/host/GameHost.h"
#include "game/level/MazeBuilder.h"
#include "game/level/MazeLayout.h"
#include "game/level/TextAsset.h"
#include "tools/pack/DataContainerWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>

namespace kv::test {
namespace {

class MainEnvironment : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        host = new game::GameHost(nullptr);
        game::ContentReport report = host->LoadDirectories(KV_SOURCE_ASSETS_DIR, KV_ART_DIR);
        host->Provider().AddScene(
            "Environment Only",
            R"({"name": "Environment Only", "objects": [{"prefab": "Main Environment", "name": "Environment"}]})",
            "environment_only.json");
        sink = Log::AddSink([](LogLevel, std::string_view line) { lines.emplace_back(line); });
        loaded = host->GetRuntime().LoadSceneNow("Environment Only");
    }
    static void TearDownTestSuite() {
        Log::RemoveSink(sink);
        delete host;
        host = nullptr;
    }
    static inline game::GameHost* host = nullptr;
    static inline bool loaded = false;
    static inline int sink = -1;
    static inline std::vector<std::string> lines;
};

TEST_F(MainEnvironment, LoadsCleanAndThePlayerStartsOnTheFloor) {
    ASSERT_TRUE(loaded);
    // Alone, the building misses only the cards it places (they live in "Room 05 / MAZE").
    for (const std::string& line : lines) {
        if (line.find("MazeBuilder.cards") != std::string::npos) continue;
        EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("Environment"))) << line;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({6, 6, -13}, {0, -1, 0}, hit, 3));
    EXPECT_NEAR(hit.point.y, 5, 1e-4f);
    EXPECT_FALSE(Physics::CheckCapsule({6, 5.42f, -13}, {6, 6.58f, -13}, 0.4f)) << "the start is free";
    ASSERT_TRUE(Physics::Raycast({6, 6, -13}, {0, 1, 0}, hit, 5));
    EXPECT_NEAR(hit.point.y, 8.2f, 1e-4f);
}

TEST_F(MainEnvironment, EveryGateLetsThePlayerThrough) {
    ASSERT_TRUE(loaded);
    struct Gate {
        const char* name;
        Vec3 from, to;  // feet, 1.5 m either side of the gap
    } gates[] = {
        {"key door", {1.5f, 5, -8}, {-1.5f, 5, -8}},
        {"keypad door", {-6, 5, -20.5f}, {-6, 5, -23.5f}},
        {"sliding door", {-8, 5, -28.5f}, {-8, 5, -31.5f}},
        {"hallway west to south leg", {-8, 5, -44}, {-8, 5, -48}},
        {"hallway south to east leg", {10.5f, 5, -48}, {10.5f, 5, -44}},
        {"hallway to Room 01 / Twin", {10.5f, 5, -36}, {7.5f, 5, -36}},
        {"shutter", {10.5f, 5, -27}, {13.5f, 5, -27}},
        {"double door", {40.5f, 5, -27}, {44, 5, -27}},
    };
    for (const Gate& g : gates) {
        Walker w = Walker::At(g.from);
        EXPECT_TRUE(w.WalkTo(g.to)) << g.name << ": stopped at " << w.Feet().x << ", " << w.Feet().z;
        EXPECT_NEAR(w.Feet().y, 5, 0.1f) << g.name;
        w.Remove();
    }
}

TEST_F(MainEnvironment, TheMazeIsWalkableFromTheEntranceToBothDoorsAndEveryCard) {
    ASSERT_TRUE(loaded);
    auto* builder = SceneObject::Find("Environment/Maze")->GetComponent<game::MazeBuilder>();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(builder->Layout());
    const game::MazeLayout& maze = *builder->Layout();
    auto start = maze.Find('S');
    ASSERT_TRUE(start);
    for (char target : std::string("ABabcdefg")) {
        // Shortest way by cells, then walked centre to centre.
        std::vector<int> from(static_cast<size_t>(maze.Rows() * maze.Columns()), -2);
        std::deque<int> queue{start->row * maze.Columns() + start->column};
        from[static_cast<size_t>(queue.front())] = -1;
        int found = -1;
        while (!queue.empty() && found < 0) {
            int c = queue.front();
            queue.pop_front();
            int r = c / maze.Columns(), col = c % maze.Columns();
            if (maze.At(r, col) == target) found = c;
            const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& dd : d) {
                int nr = r + dd[0], nc = col + dd[1];
                if (maze.IsWall(nr, nc)) continue;
                int n = nr * maze.Columns() + nc;
                if (from[static_cast<size_t>(n)] != -2) continue;
                from[static_cast<size_t>(n)] = c;
                queue.push_back(n);
            }
        }
        ASSERT_GE(found, 0) << target << " is not reachable in the layout";
        std::vector<int> way;
        for (int k = found; k >= 0; k = from[static_cast<size_t>(k)]) way.insert(way.begin(), k);
        Walker w = Walker::At(builder->CellCentre(start->row, start->column));
        for (int k : way) {
            Vec3 centre = builder->CellCentre(k / maze.Columns(), k % maze.Columns());
            ASSERT_TRUE(w.WalkTo(centre))
                << "to " << target << ": stuck before cell " << k / maze.Columns() << "," << k % maze.Columns();
        }
        w.Remove();
    }
}

// In the whole scene the seven cards lie on their letters 'a'..'g' of the layout, in card order.
TEST(MainSceneCards, LieOnTheirLettersOfTheLayout) {
    game::GameHost host(nullptr);
    host.LoadDirectories(KV_SOURCE_ASSETS_DIR, KV_ART_DIR);
    ASSERT_TRUE(host.StartScene("03 Main Scene"));
    auto* builder = SceneObject::Find("Environment/Maze")->GetComponent<game::MazeBuilder>();
    ASSERT_TRUE(builder && builder->Layout());
    const char* numbers[] = {"01", "04", "05", "07", "10", "23", "99"};
    for (int i = 0; i < 7; ++i) {
        SceneObject* card = SceneObject::Find(std::string("Room 05 / MAZE/Card/Card ") + numbers[i]);
        ASSERT_NE(card, nullptr) << numbers[i];
        auto cell = builder->Layout()->Find(static_cast<char>('a' + i));
        ASSERT_TRUE(cell);
        Vec3 centre = builder->CellCentre(cell->row, cell->column), at = card->GetTransform().Position();
        EXPECT_NEAR(at.x, centre.x, 1e-4f) << numbers[i];
        EXPECT_NEAR(at.z, centre.z, 1e-4f) << numbers[i];
        EXPECT_GE(at.y, 5.0f) << numbers[i] << " lies on the floor";
    }
}

// The window reads the maze from the packed data container ("text/maze.txt", nested in data.bundle
// as kvdata writes it), not from the source folders.
TEST(MazeText, ReachesTheGameThroughThePackedContainer) {
    const std::string layout = "#####\nS.a.#\n#####\n";
    DataContainerWriter bundle, outer;
    ASSERT_TRUE(bundle.Add("text/packed maze.txt", {layout.begin(), layout.end()}, nullptr));
    ASSERT_TRUE(outer.Add("data.bundle", *bundle.Write(nullptr), nullptr));
    std::vector<uint8_t> bytes = *outer.Write(nullptr);
    game::GameHost host(nullptr);
    game::ContentReport report = host.LoadContainer(bytes);
    EXPECT_TRUE(report.errors.empty());
    auto* text = AssetCatalog::Global().Find<game::TextAsset>("packed maze");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, layout);
}

}  // namespace
}  // namespace kv::test
