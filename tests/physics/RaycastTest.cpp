/*
 * Fires rays and capsule checks at small worlds built in code and compares the results with
 * distances worked out by hand or by a plain scan over the colliders. Each test makes its own
 * PhysicsWorldFixture, places colliders and then queries through the static Physics calls. A pose
 * or size changed after a collider was added needs SyncTransforms or a frame before the query,
 * while a disabled collider must be gone at once.
 */
#include "tests/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace kv::test {
namespace {

// distance and normal are compared only for rows with hits set; the miss rows leave them zero.
struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    bool hits;
    float distance;
    Vec3 normal;
};

// One box at the origin (2 x 2 x 2), a sphere at x = 10 (radius 1), an upright capsule at z = 10
// (radius 0.5, height 3), a box rotated 45 degrees about y at x = -10.
class RaycastShapes : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastShapes, NearestHitPointNormalAndDistance) {
    PhysicsWorldFixture w;
    w.Box("box", {0, 0, 0}, {2, 2, 2});
    SceneObject* s = SceneObject::Create("sphere");
    s->GetTransform().SetPosition({10, 0, 0});
    s->AddComponent<SphereCollider>()->radius = 1;
    SceneObject* c = SceneObject::Create("capsule");
    c->GetTransform().SetPosition({0, 0, 10});
    auto* cap = c->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 3;
    SceneObject* r = SceneObject::Create("rotated");
    r->GetTransform().SetPosition({-10, 0, 0});
    r->GetTransform().SetEulerAngles({0, 45, 0});
    r->AddComponent<BoxCollider>()->size = {2, 2, 2};
    Physics::SyncTransforms();

    const RayCase& k = GetParam();
    RaycastHit hit;
    bool got = Physics::Raycast(k.origin, k.direction, hit, k.maxDistance);
    ASSERT_EQ(got, k.hits);
    if (!k.hits) return;
    EXPECT_NEAR(hit.distance, k.distance, 1e-4f);
    EXPECT_NEAR(Length(hit.normal - k.normal), 0, 1e-4f);
    // The direction is normalised because distance is a length, not a multiple of the direction:
    // {0, -3, 0} from y = 5 must land at 5 - 4 = 1, the box's top.
    Vec3 expectedPoint = k.origin + Normalized(k.direction) * k.distance;
    EXPECT_NEAR(Length(hit.point - expectedPoint), 0, 1e-4f);
}

// Centre-to-corner distance of the 2 x 2 footprint. After the 45 degree turn a corner points at
// +x, at -10 + 1.414; the ray at z = 0.3 meets the face 0.3 further in, hence 5 - 1.414 + 0.3 =
// 3.886.
const float kDiag = std::sqrt(2.0f);

// Distances run to the surface: capsule_cap starts at y = 5 over a top at 3 / 2 = 1.5, giving 3.5,
// and inside_box_then_capsule_ahead goes from z = 0.5 to 10 - 0.5 = 9.5, giving 9. A surface
// exactly at maxDistance counts as hit (4 against 4), while a reach of 3.9 falls short.
INSTANTIATE_TEST_SUITE_P(
    Table, RaycastShapes,
    ::testing::Values(
        RayCase{"box_front", {0, 0, -5}, {0, 0, 1}, 10, true, 4, {0, 0, -1}},
        RayCase{"box_top_unnormalized_dir", {0, 5, 0}, {0, -3, 0}, 10, true, 4, {0, 1, 0}},
        RayCase{"box_exact_reach", {0, 0, -5}, {0, 0, 1}, 4, true, 4, {0, 0, -1}},
        RayCase{"box_short", {0, 0, -5}, {0, 0, 1}, 3.9f, false, 0, {}},
        RayCase{"origin_inside_box_ignored", {0, 0, 0}, {0, -1, 0}, 100, false, 0, {}},
        RayCase{"inside_box_then_capsule_ahead", {0, 0, 0.5f}, {0, 0, 1}, 100, true, 9, {0, 0, -1}},
        RayCase{"sphere", {5, 0, 0}, {1, 0, 0}, 10, true, 4, {-1, 0, 0}},
        RayCase{"capsule_cap", {0, 5, 10}, {0, -1, 0}, 10, true, 3.5f, {0, 1, 0}},
        RayCase{"capsule_side", {-5, 0, 10}, {1, 0, 0}, 10, true, 4.5f, {-1, 0, 0}},
        RayCase{"rotated_box_face", {-5, 0, 0.3f}, {-1, 0, 0}, 10, true, 5 - kDiag + 0.3f, {0.7071068f, 0, 0.7071068f}},
        RayCase{"miss", {0, 5, 0}, {1, 0, 0}, 100, false, 0, {}},
        RayCase{"zero_direction", {0, 5, 0}, {0, 0, 0}, 100, false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, MaskTriggersAndIgnoreRaycastLayer) {
    PhysicsWorldFixture w;
    auto* near = w.Box("near", {0, 0, 2}, {1, 1, 1}, Layers::kIgnoreRaycast);
    auto* trigger = w.Box("trigger", {0, 0, 4}, {1, 1, 1});
    trigger->isTrigger = true;
    auto* interact = w.Box("interact", {0, 0, 6}, {1, 1, 1}, Layers::kInteract);
    auto* far = w.Box("far", {0, 0, 8}, {1, 1, 1});
    RaycastHit hit;
    // Default layers skip the ignore-raycast layer, and triggers are left out unless asked.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, interact);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::kAll));
    EXPECT_EQ(hit.collider, near);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, trigger);
    // The trigger is on the default layer too, but without Collide it is still passed over, and
    // interact is outside the mask, which leaves far.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::Mask(Layers::kDefault)));
    EXPECT_EQ(hit.collider, far);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 0));
}

TEST(Raycast, SeesObjectsMovedByTheirTransformFromTheNextFrame) {
    PhysicsWorldFixture w;
    auto* box = w.Box("mover", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->Object().GetTransform().SetPosition({0, 0, 40});  // far, several grid cells away
    w.Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 39.5f, 1e-4f);
    // A child follows its parent.
    SceneObject* parent = SceneObject::Create("parent");
    box->Object().SetParent(parent);
    parent->GetTransform().SetPosition({0, 0, -30});
    w.Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The parent stood at the origin when the box was attached, so moving it by -30 carries the
    // box from 40 to 10 and its near face to 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

TEST(Raycast, DisabledOrDestroyedCollidersLeaveTheWorld) {
    PhysicsWorldFixture w;
    auto* a = w.Box("a", {0, 0, 2}, {1, 1, 1});
    auto* b = w.Box("b", {0, 0, 4}, {1, 1, 1});
    a->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, b);
    // No frame runs before the query, so deactivating the object has to take effect at once, as
    // disabling the component did above.
    b->Object().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Active again, so that the last miss is due to Destroy and not to the deactivation.
    b->Object().SetActive(true);
    SceneObject::Destroy(&b->Object());
    w.Frames(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// The grid walk must find exactly what a brute-force scan finds, whatever the ray.
TEST(Raycast, GridAgreesWithBruteForceOnRandomRays) {
    PhysicsWorldFixture w;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-30, 30), size(0.1f, 3), angle(0, 360);
    std::vector<Collider*> all;
    for (int i = 0; i < 400; ++i) {
        auto* b = w.Box("b", {pos(rng), pos(rng) * 0.3f, pos(rng)}, {size(rng), size(rng), size(rng)});
        b->Object().GetTransform().SetEulerAngles({angle(rng), angle(rng), 0});
        all.push_back(b);
    }
    auto* floor = w.Box("floor", {0, -12, 0}, {200, 1, 200});  // spans more cells than the grid takes
    all.push_back(floor);
    Physics::SyncTransforms();
    for (int i = 0; i < 500; ++i) {
        Vec3 o{pos(rng), pos(rng) * 0.3f, pos(rng)};
        Vec3 d = Normalized(Vec3{pos(rng), pos(rng), pos(rng)});
        float reach = i % 2 ? 20.0f : Physics::kInfinity;
        RaycastHit hit;
        bool got = Physics::Raycast(o, d, hit, reach, Layers::kAll);
        float best = reach;
        Collider* expected = nullptr;
        for (Collider* c : all) {
            float t;
            Vec3 n;
            // The first hit is accepted even if t equals the reach, where t < best alone would
            // drop it; later ones must be strictly nearer.
            if (physics::RayShape(c->WorldShape(), o, d, best, t, n) && (!expected || t < best)) {
                best = t;
                expected = c;
            }
        }
        ASSERT_EQ(got, expected != nullptr) << "ray " << i;
        if (got) {
            EXPECT_NEAR(hit.distance, best, 1e-4f) << "ray " << i;
        }
    }
}

TEST(Overlap, CapsuleAgainstEachShape) {
    PhysicsWorldFixture w;
    auto* box = w.Box("box", {0, 0, 0}, {2, 2, 2});
    SceneObject* s = SceneObject::Create("sphere");
    s->GetTransform().SetPosition({10, 0, 0});
    auto* sphere = s->AddComponent<SphereCollider>();
    Physics::SyncTransforms();
    // The lower end reaches down to 1.2 - 0.3 = 0.9, just inside the box's top at 1; with that end
    // at 1.4 it stops at 1.1 and finds nothing.
    auto hits = Physics::OverlapCapsule({0, 1.2f, 0}, {0, 3, 0}, 0.3f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], box);
    EXPECT_TRUE(Physics::OverlapCapsule({0, 1.4f, 0}, {0, 3, 0}, 0.3f).empty());
    // A lying capsule passing beside the box at a distance of 0.2 overlaps only with r > 0.2.
    EXPECT_FALSE(Physics::CheckCapsule({1.2f, 0, -5}, {1.2f, 0, 5}, 0.15f));
    EXPECT_TRUE(Physics::CheckCapsule({1.2f, 0, -5}, {1.2f, 0, 5}, 0.25f));
    // Equal end points make the capsule a sphere. It reaches x = 9.6, so the hit relies on the
    // SphereCollider's default radius, left unset here, covering the remaining 0.4.
    hits = Physics::OverlapCapsule({9, 0, 0}, {9, 0, 0}, 0.6f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], sphere);
}

}  // namespace
}  // namespace kv::test
