// The escape route through "03 Main Scene" as shipped: the wired objects of Room 01, Room 02 / Twin,
// the hallway, Room 01 / Twin, Room 04 / Door and the maze, and their gates played by input through
// kvplay scripts (scripts/). Where a gate needs another area's puzzle first, the test
// puts the body on the far side of that gate and the script walks on from there.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/flow/EndingTracker.h"
#include "game/host/GameHost.h"
#include "game/host/Hooks.h"
#include "tools/kvplay/GameHooks.h"
#include "tools/kvplay/ScriptRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kv::test {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << path;
    return text.str();
}

std::string ReadScript(const std::string& name) {
    return ReadFile(std::string(KV_ROUTE_SCRIPTS) + "/" + name);
}

struct MainScene {
    MainScene() {
        Random::Seed(1);
        auto report = host.LoadDirectories(KV_SOURCE_ASSETS_DIR, KV_ART_DIR);
        for (const std::string& error : report.errors) ADD_FAILURE() << error;
        hooks = tools::GameHooks(host);
        EXPECT_TRUE(host.StartScene("03 Main Scene"));
        host.GetRuntime().Tick(tools::ScriptRunner::kFrameSeconds);
    }
    ~MainScene() { game::EndingTracker::Instance = nullptr; }

    SceneObject* Find(const std::string& path) {
        Scene* scene = host.GetRuntime().ActiveScene();
        return scene ? scene->FindPath(path) : nullptr;
    }
    // Stands the body at (x, z) on the floor (y 5), facing `yaw` degrees.
    void PutPlayer(float x, float z, float yaw) {
        SceneObject* player = Find("Player");
        ASSERT_NE(player, nullptr);
        player->GetTransform().SetPosition({x, 6.03f, z});
        player->GetTransform().SetEulerAngles({0, yaw, 0});
        host.GetRuntime().Tick(tools::ScriptRunner::kFrameSeconds);
    }
    bool Run(const std::string& script) {
        tools::ScriptRunner runner(host.GetRuntime(), log, hooks);
        game::ObserveSounds(host, [&runner](const std::string& clip, const std::string& source) {
            runner.SoundStarted(clip, source);
        });
        bool ok = runner.Run(script);
        AudioSystem::SetClipStartedListener(nullptr);
        return ok;
    }
    Vec3 Position(const std::string& path) {
        SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetTransform().Position() : Vec3{0};
    }

    HeadlessPlatform platform;
    game::GameHost host{&platform};
    tools::ScriptRunner::Hooks hooks;
    std::ostringstream log;
};

TEST(MainRoute, WiredObjectsCarryTheirComponentsTuningAndPanels) {
    MainScene game;
    EXPECT_TRUE(game.Run(ReadScript("main_route_wiring.kvplay"))) << game.log.str();
}

// The maze papers are drawn from Assets/Art/maze.txt; the cards and the ending doors must stand in
// the cells the papers mark (4 m cells, column c at x 42+4c, row r at z -21-4r going south).
TEST(MainRoute, CardsAndEndingDoorsStandInTheCellsTheMazePapersMark) {
    MainScene game;
    std::vector<std::string> rows;
    std::istringstream maze(ReadFile(std::string(KV_SOURCE_ASSETS_DIR) + "/Art/maze.txt"));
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
    EXPECT_TRUE(game.Run(ReadScript("main_room01.kvplay"))) << game.log.str();
    EXPECT_EQ(game.Find("Room 01/Interact Props/key"), nullptr);
}

TEST(MainRoute, SlidingDoorWaitsForTheElectricBoxAndTheCrowbarBreaksTheGlass) {
    MainScene game;
    const char* door = "Room 03 / Hallway/Room/Interior_Wall_Door_01 (5)/Interior_Door_01_LOD0";
    Vec3 closed = game.Position(door);
    game.PutPlayer(-3, -25, 180);
    EXPECT_TRUE(game.Run(ReadScript("main_twin_hallway.kvplay"))) << game.log.str();
    Vec3 open = game.Position(door);
    EXPECT_NEAR(open.x - closed.x, 2.0f, 1e-4f);
    EXPECT_NEAR(open.z, closed.z, 1e-4f);
    EXPECT_NE(game.log.str().find("sound \"DoorTry\" at Room 03 / Hallway/Room"), std::string::npos);
}

TEST(MainRoute, GlassCaseRefusesWithoutTheCrowbar) {
    MainScene game;
    game.PutPlayer(7, -36, -90);
    EXPECT_TRUE(game.Run(ReadScript("main_glass_refuses.kvplay"))) << game.log.str();
    EXPECT_NE(game.log.str().find("sound \"SafeTry\" at Room 01 / Twin/Interact Props/Glass"),
              std::string::npos);
}

TEST(MainRoute, LeversWrongOrderResetsAndOrder4231RaisesTheShutter) {
    MainScene game;
    float closed = game.Position("Room 03 / Hallway/Shutter 1/Shutter").y;
    game.PutPlayer(10.5f, -36, 0);
    EXPECT_TRUE(game.Run(ReadScript("main_levers.kvplay"))) << game.log.str();
    EXPECT_NEAR(game.Position("Room 03 / Hallway/Shutter 1/Shutter").y - closed, 5.0f, 1e-4f);
    EXPECT_NE(game.log.str().find("sound \"Submarine Effect\""), std::string::npos);
}

TEST(MainRoute, DoubleDoorOpensOnWalkingInAndEachCardIsTakenThroughItsScreen) {
    MainScene game;
    game.PutPlayer(33, -27, 90);
    EXPECT_TRUE(game.Run(ReadScript("main_maze.kvplay"))) << game.log.str();
    for (const char* n : {"01", "04", "05", "07", "10", "23", "99"})
        EXPECT_FALSE(game.Find(std::string("Room 05 / MAZE/Card/Card ") + n)->ActiveSelf()) << n;
}

}  // namespace
}  // namespace kv::test
