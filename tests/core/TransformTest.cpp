// The cached world values of Transform against a walk up the parent chain done from scratch.
// Every case reads world values first (so the caches are fresh), changes the tree, then checks
// every object of the tree: a change that misses an invalidation shows as a stale object.
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace kv {
namespace {

// World matrix as parent world times local, recursing until there is no parent. It reads only
// parent links and local values, so a stale world cache cannot leak into the expected result.
Mat4 ReferenceMatrix(const Transform& t) {
    const Transform* p = t.Parent();
    return p ? ReferenceMatrix(*p) * t.LocalMatrix() : t.LocalMatrix();
}

// Normalizing at every level keeps rounding from building up down the chain; a root returns its
// local rotation untouched.
Quat ReferenceRotation(const Transform& t) {
    const Transform* p = t.Parent();
    return p ? glm::normalize(ReferenceRotation(*p) * t.LocalRotation()) : t.LocalRotation();
}

// Component-wise product of the local scales, ignoring rotation. In the starting Tree, d gets {2,
// 1, 1} * {1, 3, 1} = {2, 3, 1}, with the other links contributing ones.
Vec3 ReferenceScale(const Transform& t) {
    const Transform* p = t.Parent();
    return p ? ReferenceScale(*p) * t.LocalScale() : t.LocalScale();
}

// Empty when the cached values match the reference, else what differs.
std::string Mismatch(const SceneObject& o) {
    const Transform& t = o.GetTransform();
    Mat4 cached = t.LocalToWorld(), want = ReferenceMatrix(t);
    // The tolerance grows with the expected element: about 0.001 near zero, but 0.101 where the
    // value is 100.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::fabs(cached[c][r] - want[c][r]) > 1e-3f * (1 + std::fabs(want[c][r])))
                return o.Name() + ": world matrix";
    // Column 3 of the matrix holds the translation, so it is the expected world position.
    if (glm::distance(t.Position(), Vec3(want[3])) > 1e-3f) return o.Name() + ": position";
    if (Angle(t.Rotation(), ReferenceRotation(t)) > 1e-2f) return o.Name() + ": rotation";
    if (glm::distance(t.LossyScale(), ReferenceScale(t)) > 1e-3f) return o.Name() + ": lossy scale";
    // Multiplying the inverse by the reference matrix must give the identity, so an inverse left
    // from an earlier pose shows even when LocalToWorld is right. This needs invertible matrices,
    // so no scale used in these tests may be zero.
    Mat4 back = t.WorldToLocal() * want;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::fabs(back[c][r] - (c == r ? 1.0f : 0.0f)) > 1e-3f) return o.Name() + ": world to local";
    return {};
}

// Fills the caches of the whole subtree. Without this the first read after a change could compute
// everything afresh, and a missed invalidation would go unnoticed.
void ReadAll(const SceneObject& o) {
    (void)o.GetTransform().LocalToWorld();
    (void)o.GetTransform().WorldToLocal();
    for (auto& c : o.Children()) ReadAll(*c);
}

// EXPECT rather than ASSERT lets the recursion go on after a failure, so each wrong object below
// is reported too.
void ExpectMatchesReference(const SceneObject& o, const std::string& label) {
    EXPECT_EQ(Mismatch(o), "") << label;
    for (auto& c : o.Children()) ExpectMatchesReference(*c, label);
}

// root ─ a ─ b ─ c ─ d        (a deep chain under a rotated, non-uniformly scaled root)
//      └ e ─ f
struct Tree {
    // Plain pointers: Tree has no destructor and does not free these objects. Each test constructs
    // its Runtime before its Tree.
    SceneObject *root, *a, *b, *c, *d, *e, *f;
    Tree() {
        root = SceneObject::Create("root");
        a = SceneObject::Create("a", root);
        b = SceneObject::Create("b", a);
        c = SceneObject::Create("c", b);
        d = SceneObject::Create("d", c);
        e = SceneObject::Create("e", root);
        f = SceneObject::Create("f", e);
        root->GetTransform().SetLocalPosition({3, 0, -2});
        root->GetTransform().SetLocalEulerAngles({0, 30, 0});
        root->GetTransform().SetLocalScale({2, 1, 1});
        a->GetTransform().SetLocalPosition({1, 2, 0});
        // This turn under the root's uneven scale shears the world matrix of b and what hangs
        // below it, so that matrix cannot be rebuilt from position, rotation and lossy scale
        // alone.
        b->GetTransform().SetLocalEulerAngles({10, 0, 45});
        c->GetTransform().SetLocalPosition({0, 0, 4});
        c->GetTransform().SetLocalScale({1, 3, 1});
        d->GetTransform().SetLocalPosition({1, 1, 1});
        e->GetTransform().SetLocalPosition({-5, 0, 0});
        e->GetTransform().SetLocalEulerAngles({0, -90, 0});
        f->GetTransform().SetLocalPosition({0, 1, 2});
    }
};

TEST(TransformCache, ChangesAfterAReadReachEveryDescendant) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
    };
    const Case cases[] = {
        {"move the root",
         [](Tree& t) {
             t.root->GetTransform().SetLocalPosition({0, 5, 0});
         }},
        {"rotate the root", [](Tree& t) { t.root->GetTransform().SetLocalRotation(Euler(0, 120, 20)); }},
        {"scale the root",
         [](Tree& t) {
             t.root->GetTransform().SetLocalScale({1, 2, 0.5f});
         }},
        {"move a middle link in world space",
         [](Tree& t) {
             // A world-space setter has to convert through the parent's world values, so this
             // depends on a's values as well as reaching c and d.
             t.b->GetTransform().SetPosition({7, 7, 7});
         }},
        {"turn a middle link in world space",
         [](Tree& t) {
             t.b->GetTransform().SetEulerAngles({0, 0, 90});
         }},
        {"rotate about own axes",
         [](Tree& t) {
             t.a->GetTransform().Rotate({0, 45, 0});
         }},
        {"rotate about world axes", [](Tree& t) { t.a->GetTransform().Rotate(kRight, 30, Space::World); }},
        {"translate",
         [](Tree& t) {
             t.c->GetTransform().Translate({0, 0, 2});
         }},
        {"look at",
         [](Tree& t) {
             t.c->GetTransform().LookAt({0, 10, 0});
         }},
        {"change a leaf only", [](Tree& t) { t.d->GetTransform().SetLocalScale(Vec3{4}); }},
        {"child first, then its parent",
         [](Tree& t) {
             t.d->GetTransform().SetLocalPosition({0, 0, 9});  // d is stale, c is not
             // Here c is fresh while its child is already stale, the reverse of a normal top-down
             // invalidation.
             t.c->GetTransform().SetLocalPosition({2, 0, 0});  // must still reach d
         }},
        {"parent first, read the parent only, then the child",
         [](Tree& t) {
             t.a->GetTransform().SetLocalPosition({0, 3, 0});
             (void)t.b->GetTransform().Position();  // a and b fresh again, c and d still stale
             // The read made b fresh again above a stale c, so b must be marked stale a second
             // time.
             t.b->GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"reparent keeping the world pose", [](Tree& t) { t.c->SetParent(t.f, true); }},
        {"reparent keeping the local pose", [](Tree& t) { t.c->SetParent(t.f, false); }},
        {"reparent to the scene root", [](Tree& t) { t.b->SetParent(nullptr, true); }},
        {"reparent to the scene root keeping the local pose", [](Tree& t) { t.b->SetParent(nullptr, false); }},
        {"reparent, then move the new parent",
         [](Tree& t) {
             t.c->SetParent(t.e, true);
             (void)t.d->GetTransform().Position();
             // Reading d after the move refreshes it through e, so this turn reaches c and d only
             // if they are now linked under the new parent.
             t.e->GetTransform().SetLocalRotation(Euler(90, 0, 0));
         }},
        {"move the old parent after reparenting away",
         [](Tree& t) {
             t.c->SetParent(t.e, false);
             (void)t.d->GetTransform().Position();
             // c no longer hangs under b, so this large move must leave c and d where they are.
             t.b->GetTransform().SetLocalPosition({100, 0, 0});
         }},
        {"new child under a fresh parent", [](Tree& t) { SceneObject::Create("g", t.d); }},
        {"a root read as a root becomes a child",
         [](Tree& t) {
             SceneObject* g = SceneObject::Create("g");
             g->GetTransform().SetLocalPosition({1, 2, 3});
             (void)g->GetTransform().Position();
             // g's world values were cached with no parent, as {1, 2, 3}; joining d must discard
             // them although its local pose stays the same.
             g->SetParent(t.d, false);
         }},
    };
    for (const Case& k : cases) {
        // A new Runtime and Tree for each case, so no case starts from another's changes.
        Runtime rt;
        Tree tree;
        ReadAll(*tree.root);
        k.change(tree);
        ExpectMatchesReference(*tree.root, k.name);
        // The scene root cases detach b, so the walk from root no longer visits b, c and d; they
        // are checked from b instead.
        if (tree.b->Parent() == nullptr) ExpectMatchesReference(*tree.b, k.name);
    }
}

TEST(TransformCache, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    Runtime rt;
    Tree t;
    Vec3 world = t.d->GetTransform().Position();
    Quat rotation = t.d->GetTransform().Rotation();
    Vec3 local = t.c->GetTransform().LocalPosition();

    // Only position and rotation are compared: a local scale cannot reproduce the shear d had
    // under its old parents.
    t.d->SetParent(t.f, true);
    EXPECT_LT(glm::distance(t.d->GetTransform().Position(), world), 1e-4f);
    EXPECT_LT(Angle(t.d->GetTransform().Rotation(), rotation), 1e-2f);
    // Still compared with the pose taken before the first move, so errors from both moves count.
    // Without a parent, the local position must equal the world one.
    t.d->SetParent(nullptr, true);
    EXPECT_LT(glm::distance(t.d->GetTransform().Position(), world), 1e-4f);
    EXPECT_LT(glm::distance(t.d->GetTransform().LocalPosition(), world), 1e-4f);

    t.c->SetParent(t.e, false);
    // Exact equality: keeping the local pose means the stored value is not recomputed, so no
    // rounding is allowed for.
    EXPECT_EQ(t.c->GetTransform().LocalPosition(), local);
    EXPECT_EQ(Mismatch(*t.c), "");
}

// Random edits and partial reads over a small tree: whatever was read or left stale before, an
// object read at any step matches the reference.
TEST(TransformCache, RandomEditsAndPartialReadsStayConsistent) {
    Runtime rt;
    Tree t;
    // A flat list, because random reparenting can detach objects from root and a walk from there
    // would miss them.
    std::vector<SceneObject*> all{t.root, t.a, t.b, t.c, t.d, t.e, t.f};
    // The fixed seed repeats the same sequence of edits on each run, so a reported step number can
    // be reproduced.
    std::mt19937 rng(7);
    auto pick = [&] { return all[rng() % all.size()]; };
    // Gives -10.0 to 9.9 in tenths: a remainder of 37 becomes -63, then -6.3. The cast to int
    // comes before the subtraction because the unsigned result would wrap below zero.
    auto value = [&] { return static_cast<float>(static_cast<int>(rng() % 200) - 100) / 10.0f; };
    for (int step = 0; step < 600; ++step) {
        SceneObject* o = pick();
        Transform& tr = o->GetTransform();
        // Five edits share the values 0 to 4; 5 and 6 fall to the default, so about two steps in
        // seven only read.
        switch (rng() % 7) {
            case 0: tr.SetLocalPosition({value(), value(), value()}); break;
            case 1: tr.SetLocalEulerAngles({value() * 9, value() * 9, value() * 9}); break;
            // x is 0.5 to 2 and z is 0.5 to 1.5, never zero, which keeps the matrices invertible
            // for the world-to-local check.
            case 2: tr.SetLocalScale({0.5f + (rng() % 4) * 0.5f, 1, 0.5f + (rng() % 3) * 0.5f}); break;
            case 3: tr.SetPosition({value(), value(), value()}); break;
            case 4: {
                SceneObject* to = pick();
                if (rng() % 5 == 0) to = nullptr;
                // Moving an object under itself or its own descendant would form a cycle, and the
                // reference recursion would never end. The break leaves the switch, so the step
                // goes straight to its check.
                if (to && (to == o || to->IsChildOf(*o))) break;
                o->SetParent(to, rng() % 2 == 0);
                break;
            }
            default: (void)pick()->GetTransform().Position(); break;  // a partial read
        }
        // Checking one object leaves the others as they were, stale or fresh.
        ASSERT_EQ(Mismatch(*pick()), "") << "step " << step;
        // After steps 49, 99 and so on up to 599, all seven objects are checked, which also
        // catches a stale one that the random picks missed.
        if (step % 50 == 49) {
            for (SceneObject* x : all) ASSERT_EQ(Mismatch(*x), "") << "step " << step;
        }
    }
}

}  // namespace
}  // namespace kv
