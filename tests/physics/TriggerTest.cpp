/*
 * Moves bodies in and out of a trigger volume and compares the exact, ordered list of callbacks
 * that results. TriggerScene builds the zone and the player, and probes on both append to the
 * shared Events list. Enters and exits are reported by a frame's physics pass, so a test changes
 * something, runs Frames and then reads the list, clearing it before the next phase.
 */
#include "tests/physics/PhysicsFixture.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace kv::test {
namespace {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Writes "<own name> enter|exit <other's object name>/<other's tag>".
class TriggerProbe : public Component {
public:
    static void Describe(Fields<TriggerProbe>&) {}
    void OnTriggerEnter(Collider& other) override {
        Events().push_back(Name() + " enter " + other.Object().Name() + "/" + other.Object().Tag());
    }
    void OnTriggerExit(Collider& other) override {
        Events().push_back(Name() + " exit " + other.Object().Name() + "/" + other.Object().Tag());
    }
};

struct TriggerScene : PhysicsWorldFixture {
    TriggerScene() {
        // The list is static and outlives a scene, so entries from an earlier test would otherwise
        // show up here.
        Events().clear();
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        zone = Box("Zone", {5, 1, 0}, {2, 2, 2});
        zone->isTrigger = true;
        zone->Object().SetTag("Respawn");
        zone->Object().AddComponent<TriggerProbe>();
        SceneObject* p = SceneObject::Create("Player");
        p->SetTag("Player");
        // The capsule's bottom is at 1.03 - 0.05 - 0.9 = 0.08, clear of the floor's top at 0.
        p->GetTransform().SetPosition({0, 1.03f, 0});
        body = p->AddComponent<CharacterController>();
        body->height = 1.8f;
        body->radius = 0.35f;
        body->center = {0, -0.05f, 0};
        body->stepOffset = 0;
        p->AddComponent<TriggerProbe>();
        Frames(1);
    }
    BoxCollider* zone;
    CharacterController* body;
};

TEST(Trigger, EnterAndExitReachBothObjectsWithTheOtherCollider) {
    TriggerScene w;
    for (int i = 0; i < 60 && w.body->GetTransform().Position().x < 4; ++i) {
        w.body->Move({0.1f, 0, 0});  // triggers are not solid: the body walks in
        w.Frames(1);
        if (!Events().empty()) break;
    }
    // The zone's near face is at 5 - 1 = 4, so the capsule touches it at x = 3.65. With steps of
    // 0.1 the report may come up to one step later, hence the tolerance of 0.11.
    EXPECT_NEAR(w.body->GetTransform().Position().x, 5 - 1 - 0.35f, 0.11f);
    EXPECT_THAT(Events(), ElementsAre("Zone enter Player/Player", "Player enter Zone/Respawn"));
    Events().clear();
    w.Frames(5);
    EXPECT_THAT(Events(), IsEmpty());
    // Moving by the transform counts as well.
    w.body->GetTransform().SetPosition({-3, 1.03f, 0});
    EXPECT_THAT(Events(), IsEmpty());
    w.Frames(1);
    EXPECT_THAT(Events(), ElementsAre("Zone exit Player/Player", "Player exit Zone/Respawn"));
}

TEST(Trigger, StaticCollidersInsideAVolumeAreNoBodies) {
    TriggerScene w;
    // The crate and the zone both carry probes, so silence on both sides shows that a box without
    // a controller or Rigidbody does not count as a body.
    w.Box("Crate", {5, 1, 0}, {0.5f, 0.5f, 0.5f})->Object().AddComponent<TriggerProbe>();
    w.Frames(3);
    EXPECT_THAT(Events(), IsEmpty());
}

TEST(Trigger, DeactivatingOrDestroyingEndsTheOverlapForTheOtherSide) {
    TriggerScene w;
    w.body->GetTransform().SetPosition({5, 1.03f, 0});
    w.Frames(1);
    Events().clear();
    // Off and on again within a frame (the controller's nudge): the overlap goes on.
    w.body->SetEnabled(false);
    w.body->SetEnabled(true);
    w.Frames(2);
    EXPECT_THAT(Events(), IsEmpty());
    // Deactivated: the next pass ends the overlap; only the side still active hears of it.
    w.body->Object().SetActive(false);
    w.Frames(1);
    EXPECT_THAT(Events(), ElementsAre("Zone exit Player/Player"));
    Events().clear();
    w.body->Object().SetActive(true);
    w.Frames(1);
    EXPECT_THAT(Events(), ElementsAre("Zone enter Player/Player", "Player enter Zone/Respawn"));
    Events().clear();
    // Destroyed: reported while the collider still exists, at the end of the frame.
    SceneObject::Destroy(&w.zone->Object());
    w.Frames(1);
    EXPECT_THAT(Events(), ElementsAre("Player exit Zone/Respawn"));
    Events().clear();
    w.Frames(2);
    EXPECT_THAT(Events(), IsEmpty());
}

TEST(Trigger, DestroyingOnlyTheColliderEndsTheOverlapToo) {
    TriggerScene w;
    w.body->GetTransform().SetPosition({5, 1.03f, 0});
    w.Frames(1);
    Events().clear();
    // The Zone object and its probe stay, yet the expected list holds the player's exit alone: the
    // side that lost its collider is not told.
    SceneObject::Destroy(w.zone);
    w.Frames(1);
    EXPECT_THAT(Events(), ElementsAre("Player exit Zone/Respawn"));
    Events().clear();
    w.Frames(1);
    EXPECT_THAT(Events(), IsEmpty());
}

TEST(Trigger, RigidBodiesCountAsBodies) {
    TriggerScene w;
    SceneObject* ball = SceneObject::Create("Ball");
    ball->GetTransform().SetPosition({5, 4, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.2f;
    ball->AddComponent<Rigidbody>();
    // From y = 4 the ball's underside has 1.8 to fall to the zone's top at 2; the loop allows 120
    // frames, two seconds. The ball has no probe and its tag was not set, so one line with the
    // default tag is expected.
    for (int i = 0; i < 120 && Events().empty(); ++i) w.Frames(1);
    EXPECT_THAT(Events(), ElementsAre("Zone enter Ball/Untagged"));
}

}  // namespace
}  // namespace kv::test
