// Room 04 / Door and the maze of "03 Main Scene" dressed: the flashlight popup on the way into the dark
// room, the scare sounds, the ceiling panels that break over the maze's paths, the siren zone, and the
// twelve lamps that flicker while the player stands under them. The player is set down in each place;
// walking the whole route is the playthroughs' part.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/MazeBuilder.h"
#include "game/presentation/FlickeringLightTrigger.h"
#include "game/presentation/SirenZoneTrigger.h"
#include "game/presentation/TriggerActivator.h"
#include "game/presentation/TriggerSoundPlayer.h"
#include "tests/support/SceneGame.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace kv::test {
namespace {

constexpr const char* kRoom04 = "Room 04 / Door";
constexpr const char* kMaze = "Room 05 / MAZE";
constexpr const char* kProps = "Room 05 / MAZE/Interactive Props/";

// The maze cell (row, column) under a world point, from the maze as built.
struct MazeGrid {
    explicit MazeGrid(SceneGame& game) {
        SceneObject* maze = game.Find("Environment/Maze");
        builder = maze ? maze->GetComponent<game::MazeBuilder>() : nullptr;
    }
    bool Ready() const { return builder && builder->Layout(); }
    char CellAt(const Vec3& p) const {
        int column = static_cast<int>(std::floor((p.x - builder->origin.x) / builder->cellSize));
        int row = static_cast<int>(std::floor((builder->origin.z - p.z) / builder->cellSize));
        return builder->Layout()->At(row, column);
    }
    game::MazeBuilder* builder = nullptr;
};

// Walks into a volume: the body set down at the object's place (on the floor), then a few frames.
void StandIn(SceneGame& game, const std::string& path) {
    SceneObject* o = game.Find(path);
    ASSERT_NE(o, nullptr) << path;
    Vec3 p = o->GetTransform().Position();
    game.PutPlayer(p.x, p.z, 0);
    game.Play(0.1);
}

TEST(MainMazeDressingWiring, SoundVolumesCarryTheirClipsAndTuning) {
    SceneGame game("03 Main Scene");
    struct Tuning {
        float volume, duration;
    };
    std::map<std::string, std::multiset<std::string>> clips;
    std::map<std::string, int> mistuned;
    game.EachInScene<game::TriggerSoundPlayer>([&](game::TriggerSoundPlayer& t, const std::string& path) {
        std::string area = path.rfind(kRoom04, 0) == 0 ? kRoom04 : path.rfind(kMaze, 0) == 0 ? kMaze : "";
        if (area.empty()) return;
        ASSERT_NE(t.triggerSound, nullptr) << path << " has no clip";
        clips[area].insert(t.triggerSound->Name());
        bool ambience = t.triggerSound->Name() == "N Collidor";
        Tuning want = ambience ? Tuning{1.5f, 15} : Tuning{1, 6};
        EXPECT_EQ(t.maxVolume, want.volume) << path;
        EXPECT_EQ(t.duration, want.duration) << path;
        EXPECT_EQ(t.playerTag, "Player") << path;
    });
    EXPECT_EQ(clips[kRoom04],
              (std::multiset<std::string>{"N Collidor", "Radio Noise", "Jumpscare_10", "Jumpscare_13"}));
    EXPECT_EQ(clips[kMaze], (std::multiset<std::string>{"Jumpscare_05", "Jumpscare_10", "Jumpscare_10", "Jumpscare_02",
                                                        "Jumpscare_13", "Jumpscare_13", "Jumpscare_13"}));

    int lamps = 0;
    game.EachInScene<game::FlickeringLightTrigger>([&](game::FlickeringLightTrigger& f, const std::string& path) {
        if (path.rfind(std::string(kMaze) + "/LIGHT/", 0) != 0) return;
        ++lamps;
        EXPECT_EQ(f.minInterval, 2) << path;
        EXPECT_EQ(f.maxInterval, 5) << path;
        std::set<std::string> sounds;
        for (AudioClip* clip : f.flickerSounds) sounds.insert(clip ? clip->Name() : "(missing)");
        EXPECT_EQ(sounds, (std::set<std::string>{"FlickeringLight", "Scary Back 01", "Scary Back 02", "Scary Back 03",
                                                 "Scary Back 04", "Scary Back 06"}))
            << path;
        auto* light = f.Object().GetComponent<Light>();
        ASSERT_NE(light, nullptr) << path;
        EXPECT_EQ(light->type, LightType::Point) << path;
    });
    EXPECT_EQ(lamps, 12);

    SceneObject* siren = game.Find(std::string(kProps) + "Siren Trigger");
    ASSERT_NE(siren, nullptr);
    auto* zone = siren->GetComponent<game::SirenZoneTrigger>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->rotatingSiren.Get(), game.Find(std::string(kProps) + "LightAlertLamp"));
    ASSERT_NE(zone->sirenClip, nullptr);
    EXPECT_EQ(zone->sirenClip->Name(), "Submarine Effect");
    EXPECT_EQ(zone->rotationSpeed, 360);
}

// Every maze volume stands in an open cell of maze.txt, off the cards' cells and the ending doors',
// so a scare never fires on top of a card pickup or an exit question.
TEST(MainMazeDressingWiring, MazeVolumesStandOnOpenCellsAwayFromCardsAndExits) {
    SceneGame game("03 Main Scene");
    MazeGrid grid(game);
    ASSERT_TRUE(grid.Ready());
    std::vector<std::string> volumes = {std::string(kProps) + "Siren Trigger"};
    for (const char* glass : {"Glass Trigger", "Glass Trigger (1)", "Glass Trigger (2)"})
        volumes.push_back(kProps + std::string(glass));
    game.EachInScene<game::TriggerSoundPlayer>([&](game::TriggerSoundPlayer&, const std::string& path) {
        if (path.rfind(kMaze, 0) == 0) volumes.push_back(path);
    });
    game.EachInScene<game::FlickeringLightTrigger>(
        [&](game::FlickeringLightTrigger&, const std::string& path) { volumes.push_back(path); });
    EXPECT_EQ(volumes.size(), 1u + 3u + 7u + 12u);
    for (const std::string& path : volumes) {
        SceneObject* o = game.Find(path);
        ASSERT_NE(o, nullptr) << path;
        char cell = grid.CellAt(o->GetTransform().Position());
        EXPECT_EQ(cell, '.') << path << " stands on '" << cell << "'";
    }
}

// Cut into one piece per cell, the maze still stands exactly on maze.txt: a solid block on every '#'
// cell, and on every other cell a clear way with floor and ceiling pieces of its own.
TEST(MainMazeDressingWiring, TiledMazeKeepsWallsOnHashCellsAndEveryOpenCellFloored) {
    SceneGame game("03 Main Scene");
    game.Play(0.1);
    MazeGrid grid(game);
    ASSERT_TRUE(grid.Ready());
    const game::MazeLayout& maze = *grid.builder->Layout();
    const unsigned kBuilding = Layers::Mask(Layers::kDefault);
    int open = 0;
    for (int r = 0; r < maze.Rows(); ++r)
        for (int c = 0; c < maze.Columns(); ++c) {
            Vec3 centre = grid.builder->CellCentre(r, c) + Vec3(0, 1.5f, 0);
            // The building only: cards and the exits' doors are on the Interact layer.
            EXPECT_EQ(Physics::CheckCapsule(centre, centre, 0.3f, kBuilding), maze.IsWall(r, c))
                << "cell " << r << "," << c;
            if (maze.IsWall(r, c)) continue;
            ++open;
            RaycastHit down, up;
            ASSERT_TRUE(Physics::Raycast(centre, {0, -1, 0}, down, 3, kBuilding)) << "no floor in " << r << "," << c;
            EXPECT_NEAR(down.point.y, 5, 1e-4f);
            if (maze.At(r, c) == 'A' || maze.At(r, c) == 'B') continue;  // the exit's lintel hangs there
            ASSERT_TRUE(Physics::Raycast(centre, {0, 1, 0}, up, 3, kBuilding)) << "no ceiling in " << r << "," << c;
            EXPECT_NEAR(up.point.y, 8.2f, 1e-4f);
        }
    int floors = 0;
    for (const auto& piece : game.Find("Environment/Maze")->Children()) floors += piece->Name().rfind("Floor ", 0) == 0;
    EXPECT_EQ(floors, open);
}

// The web build shades one object with at most four lights: every piece of the maze's building is
// reached by no more than that, so no lamp is dropped from a wall or floor in view.
TEST(MainMazeDressingWiring, EveryMazePieceIsReachedByAtMostFourLights) {
    SceneGame game("03 Main Scene");
    game.Play(0.1);
    SceneObject* maze = game.Find("Environment/Maze");
    ASSERT_NE(maze, nullptr);
    ASSERT_GT(maze->ChildCount(), 20u) << "the maze is not cut into tiles";
    for (const auto& piece : maze->Children()) {
        auto* renderer = piece->GetComponent<MeshRenderer>();
        if (!renderer || (renderer->SharedMaterial() && renderer->SharedMaterial()->unlit)) continue;  // unshaded
        std::string reached;
        int count = 0;
        for (Light* light : Light::AllEnabled())
            if (light->Influence(renderer->WorldBounds()) > 0) {
                ++count;
                SceneObject* parent = light->Object().Parent();
                reached += " \"" + (parent ? parent->Name() + "/" : "") + light->Object().Name() + "\"";
            }
        EXPECT_LE(count, 4) << piece->Name() << " is reached by" << reached;
    }
}

TEST(MainMazeDressingRoom04, FlashlightPopupShowsOnFirstEntryOnlyAndHidesAfterFourSeconds) {
    SceneGame game("03 Main Scene");
    const std::string popup = "Canvas/Trigger Popup/Flashlight Popup";
    ASSERT_NE(game.Find(popup), nullptr);
    EXPECT_FALSE(game.Active(popup));
    StandIn(game, std::string(kRoom04) + "/Trigger Pop UP 01");
    EXPECT_TRUE(game.Active(popup));
    game.Play(3.5);
    EXPECT_TRUE(game.Active(popup));
    game.Play(1.5);
    EXPECT_FALSE(game.Active(popup));
    game.PutPlayer(24, -27, 90);
    StandIn(game, std::string(kRoom04) + "/Trigger Pop UP 01");
    game.Play(0.5);
    EXPECT_FALSE(game.Active(popup)) << "shown again on the second entry";
}

TEST(MainMazeDressingSounds, EachVolumeSoundsOnceAndFadesOut) {
    SceneGame game("03 Main Scene");
    struct Case {
        std::string volume, clip;
    } cases[] = {
        {std::string(kRoom04) + "/Trigger Sounds/Trigger Sound N Collidor", "N Collidor"},
        {std::string(kMaze) + "/Trigger Sounds/Trigger Sound 01", "Jumpscare_05"},
    };
    for (const Case& c : cases) {
        int before = game.Count(c.clip);
        StandIn(game, c.volume);
        EXPECT_EQ(game.Count(c.clip), before + 1) << c.volume;
        game.PutPlayer(27, -24, 0);  // out, in Room 04's north half
        StandIn(game, c.volume);
        EXPECT_EQ(game.Count(c.clip), before + 1) << c.volume << " sounded twice";
    }
}

TEST(MainMazeDressingGlass, EachPanelBreaksOnceFallsToTheFloorAndIsGoneTenSecondsLater) {
    SceneGame game("03 Main Scene");
    for (int n = 1; n <= 3; ++n) {
        std::string trigger =
            std::string(kProps) + (n == 1 ? "Glass Trigger" : "Glass Trigger (" + std::to_string(n - 1) + ")");
        std::string glass = std::string(kProps) + "Glass 1 (" + std::to_string(n) + ")";
        ASSERT_NE(game.Find(glass), nullptr) << glass;
        EXPECT_FALSE(game.Active(glass)) << glass;
        int scares = game.Count("Scary Back 06");
        StandIn(game, trigger);
        EXPECT_TRUE(game.Active(glass)) << glass;
        EXPECT_EQ(game.Count("Scary Back 06"), scares + 1) << glass;
        game.PutPlayer(27, -24, 0);  // away, in Room 04: the glass goes on alone
        game.Play(3);
        // The shards have come down from the ceiling and lie on the floor (y 5), not through it.
        SceneObject* shard = game.Find(glass + "/Shard 1");
        ASSERT_NE(shard, nullptr);
        EXPECT_LT(shard->GetTransform().Position().y, 5.4f) << glass;
        EXPECT_GT(shard->GetTransform().Position().y, 4.9f) << glass;
        game.Play(6.6);
        EXPECT_NE(game.Find(glass), nullptr) << glass << " gone early";
        game.Play(0.5);
        EXPECT_EQ(game.Find(glass), nullptr) << glass << " still there";
    }
}

TEST(MainMazeDressingSiren, SpinsAndWailsOnlyWhileThePlayerIsInside) {
    SceneGame game("03 Main Scene");
    SceneObject* lamp = game.Find(std::string(kProps) + "LightAlertLamp");
    ASSERT_NE(lamp, nullptr);
    auto* source = lamp->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    auto heading = [&] { return lamp->GetTransform().Forward(); };
    game.Play(0.5);
    Vec3 still = heading();
    EXPECT_FALSE(source->IsPlaying());

    StandIn(game, std::string(kProps) + "Siren Trigger");
    game.Play(0.2);
    EXPECT_LT(glm::dot(heading(), still), 0.99f) << "not spinning inside";
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->volume, 1, 1e-4f);
    EXPECT_EQ(game.Count("Submarine Effect"), 1);

    game.PutPlayer(104, -27, 0);  // the cell of card 01, north of the zone
    game.Play(0.3);
    Vec3 stopped = heading();
    EXPECT_LT(source->volume, 1) << "no fade on leaving";
    game.Play(0.5);
    EXPECT_GT(glm::dot(heading(), stopped), 0.9999f) << "still spinning outside";
    game.Play(0.5);
    EXPECT_FALSE(source->IsPlaying());

    StandIn(game, std::string(kProps) + "Siren Trigger");
    game.Play(0.2);
    EXPECT_LT(glm::dot(heading(), stopped), 0.99f) << "not spinning again on re-entry";
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(game.Count("Submarine Effect"), 2);
}

// Under each of the twelve lamps: within six seconds a burst dims the light to 0.1 (and off), and on
// leaving the light is on at its own intensity again.
TEST(MainMazeDressingLights, EveryLampFlickersInBurstsAndIsRestoredOnLeaving) {
    SceneGame game("03 Main Scene");
    std::vector<std::string> lamps;
    game.EachInScene<game::FlickeringLightTrigger>(
        [&](game::FlickeringLightTrigger&, const std::string& path) { lamps.push_back(path); });
    ASSERT_EQ(lamps.size(), 12u);
    for (const std::string& path : lamps) {
        auto* light = game.Find(path)->GetComponent<Light>();
        ASSERT_NE(light, nullptr) << path;
        const float normal = light->intensity;
        EXPECT_GT(normal, 0.5f) << path;
        StandIn(game, path);
        bool dimmed = false, off = false;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            game.Play(1.0 / 60);
            dimmed = dimmed || (light->Enabled() && std::fabs(light->intensity - 0.1f) < 1e-4f);
            off = off || !light->Enabled();
        }
        EXPECT_TRUE(dimmed) << path;
        EXPECT_TRUE(off) << path;
        game.PutPlayer(27, -24, 0);  // back in Room 04
        EXPECT_TRUE(light->Enabled()) << path;
        EXPECT_EQ(light->intensity, normal) << path;
    }
}

}  // namespace
}  // namespace kv::test
