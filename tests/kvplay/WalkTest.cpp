// walk-to and aim through input, over the walk room fixture (fixtures/Scenes/Walk Room.json): a
// wall with a closed door in front of the player and an open gate 9 m aside, and a walled-in
// target.
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/host/GameHost.h"
#include "game/player/PlayerControlBlocker.h"
#include "tools/kvplay/GameHooks.h"
#include "tools/kvplay/ScriptRunner.h"
#include "tools/kvplay/Walker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

using ::testing::HasSubstr;

namespace kv {
namespace {

struct WalkRoom {
    WalkRoom() {
        host.LoadDirectories("tests/kvplay/fixtures", "/nonexistent");
        EXPECT_TRUE(host.StartScene("Walk Room"));
    }
    bool Run(const std::string& script) {
        tools::ScriptRunner runner(host.GetRuntime(), log, tools::GameHooks(host));
        return runner.Run(script);
    }
    SceneObject& Find(const std::string& path) {
        SceneObject* o = host.GetRuntime().ActiveScene()->FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    Vec3 Body() { return Find("Player").GetTransform().Position(); }
    Vec3 Eye() { return Find("Player/Camera").GetTransform().Position(); }
    float EyeToBounds(const std::string& path) {
        physics::Aabb box = Find(path).GetComponent<Collider>()->Bounds();
        Vec3 eye = Eye();
        return Length(eye - glm::clamp(eye, box.min, box.max));
    }
    double Seconds() { return host.GetRuntime().UnscaledTime(); }

    HeadlessPlatform platform;
    game::GameHost host{&platform};
    std::ostringstream log;
};

// One room at a time: the physics world and the object search are process-wide.
TEST(WalkTo, GoesRoundTheClosedDoorThroughTheOpenGateAndStopsWithinReach) {
    std::string firstLog;
    {
        WalkRoom room;
        ASSERT_TRUE(room.Run("walk-to Lamp\n")) << room.log.str();
        firstLog = room.log.str();
        EXPECT_THAT(firstLog, HasSubstr("walked to Lamp: stopped at ("));
        EXPECT_GT(room.Body().z, 0.5f);
        EXPECT_LE(room.EyeToBounds("Lamp"), 2.2f + 1e-3f);
        EXPECT_GT(room.EyeToBounds("Lamp"), 1.9f) << "it stops as soon as it is within reach";
        // Through the gate 9 m aside and back: over 20 m at 3 m/s.
        EXPECT_GT(room.Seconds(), 6.5);
    }
    {
        // Once the door is out of the way the straight line through it is taken.
        WalkRoom open;
        open.Find("Door").SetActive(false);
        ASSERT_TRUE(open.Run("walk-to Lamp\n")) << open.log.str();
        EXPECT_LT(open.Seconds(), 3.5);
        EXPECT_NEAR(open.Body().x, -3.3f, 0.3f);
    }
    {
        // The same input gives the same walk, frame for frame.
        WalkRoom again;
        ASSERT_TRUE(again.Run("walk-to Lamp\n"));
        EXPECT_EQ(again.log.str(), firstLog);
    }
}

// The gate it was heading for shuts on the way and the door opens: stuck at the leaf, it plans
// again from where it stands and goes through the door.
TEST(WalkTo, PlansAgainWhenTheWayShutsBehindThePlan) {
    WalkRoom room;
    int frames = 0;
    tools::Walker walker(room.host.GetRuntime().GetInput(), [&] {
        room.host.GetRuntime().Tick(tools::ScriptRunner::kFrameSeconds);
        if (++frames == 90) {
            room.Find("Gap Leaf").SetActive(true);
            room.Find("Door").SetActive(false);
        }
    });
    std::string message;
    ASSERT_TRUE(walker.WalkTo(room.Find("Lamp"), -1, &message)) << message;
    EXPECT_THAT(message, HasSubstr("planned 2 times"));
    EXPECT_GT(room.Body().z, 0.5f);
    EXPECT_LT(room.Body().x, 2.0f) << "came through the door, not the shut gate";
    EXPECT_LE(room.EyeToBounds("Lamp"), 2.2f + 1e-3f);
}

// A popup or a scare freezes the body for a moment: the walk waits for it, as a person would.
TEST(WalkTo, WaitsForAControlLockToLift) {
    WalkRoom room;
    room.Find("Door").SetActive(false);
    game::PlayerControlBlocker::IsBlocked = true;
    int frames = 0;
    tools::Walker walker(room.host.GetRuntime().GetInput(), [&] {
        room.host.GetRuntime().Tick(tools::ScriptRunner::kFrameSeconds);
        if (++frames == 60) game::PlayerControlBlocker::IsBlocked = false;
    });
    std::string message;
    bool ok = walker.WalkTo(room.Find("Lamp"), -1, &message);
    game::PlayerControlBlocker::IsBlocked = false;
    ASSERT_TRUE(ok) << message;
    EXPECT_GT(frames, 60);
    EXPECT_GT(room.Body().z, 0.5f);
}

// Nothing has a clear view of a thing in a case, but the interaction ray sees only its own layers:
// the walk ends where that ray reaches it, not behind the flap that would catch the ray.
TEST(WalkTo, InsideACaseStopsWhereTheInteractionRayGetsThrough) {
    WalkRoom room;
    ASSERT_TRUE(room.Run("walk-to Cased\naim Cased\n")) << room.log.str();
    Vec3 eye = room.Eye();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(eye, room.Find("Player/Camera").GetTransform().Forward(), hit, 2.6f,
                                 Layers::Mask(Layers::kInteract)));
    EXPECT_EQ(&hit.collider->Object(), &room.Find("Cased"));
}

TEST(WalkTo, AGivenDistanceBringsTheEyeThatClose) {
    WalkRoom room;
    ASSERT_TRUE(room.Run("walk-to Lamp 0.8\n")) << room.log.str();
    EXPECT_LE(room.EyeToBounds("Lamp"), 0.8f + 1e-3f);
}

TEST(WalkTo, RefusalsAndMistakesSayWhyAndWhereTheBodyIs) {
    struct Case {
        const char* script;
        bool blocked;
        const char* message;
    };
    const Case cases[] = {
        {"walk-to Sealed\n", false,
         "error: line 1: walk-to Sealed: no walkable path to within 2.20 m of \"Sealed\"; the body is at (-3.30, "},
        {"walk-to Lamp\n", true, "error: line 1: walk-to Lamp: player control is blocked"},
        {"walk-to Nowhere\n", false, "error: line 1: walk-to Nowhere: no object at \"Nowhere\""},
        {"walk-to Lamp -2\n", false, "error: line 1: walk-to: DISTANCE must not be negative"},
        {"walk-to\n", false, "error: line 1: usage: walk-to PATH [DISTANCE]"},
        {"aim Lamp\n", true, "error: line 1: aim Lamp: player control is blocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        WalkRoom room;
        game::PlayerControlBlocker::IsBlocked = c.blocked;
        EXPECT_FALSE(room.Run(c.script));
        game::PlayerControlBlocker::IsBlocked = false;
        EXPECT_THAT(room.log.str(), HasSubstr(c.message));
    }
}

// aim turns by mouse motion over frames (so the pitch clamp and sensitivity apply), not by
// setting the rotation.
TEST(Aim, TurnsTheBodyAndCameraByMouseMotionUntilTheCameraLooksAtTheTarget) {
    WalkRoom room;
    room.Find("Door").SetActive(false);
    ASSERT_TRUE(room.Run("walk-to Lamp\nkey down d\nframes 20\nkey up d\n")) << room.log.str();
    double before = room.Seconds();
    ASSERT_TRUE(room.Run("aim Lamp\n")) << room.log.str();
    EXPECT_GT(room.Seconds(), before);
    Vec3 to = room.Find("Lamp").GetTransform().Position() - room.Eye();
    Vec3 forward = room.Find("Player/Camera").GetTransform().Forward();
    EXPECT_GT(glm::dot(glm::normalize(to), forward), std::cos(0.5f * kDeg2Rad));
}

}  // namespace
}  // namespace kv
