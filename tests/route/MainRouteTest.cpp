// The escape route through "03 Main Scene" as shipped: the wired objects of Room 01, Room 02 / Twin,
// the hallway, Room 01 / Twin, Room 04 / Door and the maze, and their gates played by input through
// kvplay scripts (scripts/). Where a gate needs another area's puzzle first, the test
// puts the body on the far side of that gate and the script walks on from there.
#include "tests/support/SceneGame.h"

#include <sstream>
#include <string>
#include <vector>

namespace kv::test {
namespace {

std::string ReadScript(const std::string& name) { return ReadTextFile(std::string(KV_ROUTE_SCRIPTS) + "/" + name); }

// The main scene started on its own, one frame run.
struct MainScene : SceneGame {
    MainScene() : SceneGame("03 Main Scene") { host->GetRuntime().Tick(tools::ScriptRunner::kFrameSeconds); }

    Vec3 Position(const std::string& path) {
        SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetTransform().Position() : Vec3{0};
    }
};

TEST(MainRoute, WiredObjectsCarryTheirComponentsTuningAndPanels) {
    MainScene game;
    EXPECT_TRUE(game.Run(ReadScript("main_route_wiring.kvplay")));
}

// The maze papers are drawn from Assets/Art/maze.txt; the cards and the ending doors must stand in
// the cells the papers mark (4 m cells, column c at x 42+4c, row r at z -21-4r going south).
TEST(MainRoute, CardsAndEndingDoorsStandInTheCellsTheMazePapersMark) {
    MainScene game;
    std::vector<std::string> rows;
    std::istringstream maze(ReadTextFile(std::string(KV_SOURCE_ASSETS_DIR) + "/Art/maze.txt"));
    for (std::string line; std::getline(maze, line);)
        if (!line.empty() && line.rfind("# ", 0) != 0) rows.push_back(line);
    ASSERT_FALSE(rows.empty());

    struct Place {
        char letter;
        const char* path;
    };
    const Place places[] = {
        {'a', "Room 05 / MAZE/Card/Card 01"},
        {'b', "Room 05 / MAZE/Card/Card 04"},
        {'c', "Room 05 / MAZE/Card/Card 05"},
        {'d', "Room 05 / MAZE/Card/Card 07"},
        {'e', "Room 05 / MAZE/Card/Card 10"},
        {'f', "Room 05 / MAZE/Card/Card 23"},
        {'g', "Room 05 / MAZE/Card/Card 99"},
        {'A', "Room 05 / MAZE/Ending/Ending A/Ending Door A/door"},
        {'B', "Room 05 / MAZE/Ending/Ending B/Ending Door B/door"},
    };
    for (const Place& place : places) {
        int row = -1, column = -1;
        for (int r = 0; r < static_cast<int>(rows.size()) && row < 0; ++r) {
            size_t c = rows[r].find(place.letter);
            if (c == std::string::npos) continue;
            row = r;
            column = static_cast<int>(c);
        }
        ASSERT_GE(row, 0) << place.letter;
        Vec3 p = game.Position(place.path);
        EXPECT_GE(p.x, 42.0f + 4 * column) << place.path;
        EXPECT_LE(p.x, 46.0f + 4 * column) << place.path;
        EXPECT_LE(p.z, -21.0f - 4 * row) << place.path;
        EXPECT_GE(p.z, -25.0f - 4 * row) << place.path;
    }
}

TEST(MainRoute, Room01SafesKeyAndKeyDoor) {
    MainScene game;
    EXPECT_TRUE(game.Run(ReadScript("main_room01.kvplay")));
    EXPECT_EQ(game.Find("Room 01/Interact Props/key"), nullptr);
}

TEST(MainRoute, SlidingDoorWaitsForTheElectricBoxAndTheCrowbarBreaksTheGlass) {
    MainScene game;
    const char* door = "Room 03 / Hallway/Room/Interior_Wall_Door_01 (5)/Interior_Door_01_LOD0";
    Vec3 closed = game.Position(door);
    game.PutPlayer(-3, -25, 180);
    EXPECT_TRUE(game.Run(ReadScript("main_twin_hallway.kvplay")));
    Vec3 open = game.Position(door);
    EXPECT_NEAR(open.x - closed.x, 2.0f, 1e-4f);
    EXPECT_NEAR(open.z, closed.z, 1e-4f);
    EXPECT_NE(game.log.str().find("sound \"DoorTry\" at Room 03 / Hallway/Room"), std::string::npos);
}

TEST(MainRoute, GlassCaseRefusesWithoutTheCrowbar) {
    MainScene game;
    game.PutPlayer(7, -36, -90);
    EXPECT_TRUE(game.Run(ReadScript("main_glass_refuses.kvplay")));
    EXPECT_NE(game.log.str().find("sound \"SafeTry\" at Room 01 / Twin/Interact Props/Glass"), std::string::npos);
}

TEST(MainRoute, LeversWrongOrderResetsAndOrder4231RaisesTheShutter) {
    MainScene game;
    float closed = game.Position("Room 03 / Hallway/Shutter 1/Shutter").y;
    game.PutPlayer(10.5f, -36, 0);
    EXPECT_TRUE(game.Run(ReadScript("main_levers.kvplay")));
    EXPECT_NEAR(game.Position("Room 03 / Hallway/Shutter 1/Shutter").y - closed, 5.0f, 1e-4f);
    EXPECT_NE(game.log.str().find("sound \"Submarine Effect\""), std::string::npos);
}

TEST(MainRoute, DoubleDoorOpensOnWalkingInAndEachCardIsTakenThroughItsScreen) {
    MainScene game;
    game.PutPlayer(33, -27, 90);
    EXPECT_TRUE(game.Run(ReadScript("main_maze.kvplay")));
    for (const char* n : {"01", "04", "05", "07", "10", "23", "99"})
        EXPECT_FALSE(game.Find(std::string("Room 05 / MAZE/Card/Card ") + n)->ActiveSelf()) << n;
}

}  // namespace
}  // namespace kv::test
