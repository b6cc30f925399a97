/*
 * Checks the order in which component hooks run across scene load, activation, destruction and
 * engine events. A test adds a JSON scene to a World, loads it and steps frames by hand, while
 * Recorder components append their hooks to one shared journal that the expectations read. The
 * World constructor empties that journal, and tests clear it again where only what follows
 * matters, so moving a clear changes what the next expectation sees. Awake and OnEnable run inside
 * the call that loads or activates, whereas Start waits for a frame.
 */
#include "tests/core/Recorder.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

const char* kTwoObjects = R"({"name": "S", "objects": [
  {"name": "A", "components": [{"type": "Recorder", "label": "A"}]},
  {"name": "B", "components": [{"type": "Recorder", "label": "B"}]}
]})";

// The load wakes and enables one object before it turns to the next, while the first frame runs
// both Starts before either Update. The second frame adds only the two Updates, which shows that
// Start is not repeated.
TEST(Lifecycle, SceneLoadRunsAwakeEnableThenStartBeforeFirstUpdate) {
    World w;
    w.AddScene("S", kTwoObjects);
    ASSERT_TRUE(w.runtime.LoadSceneNow("S"));
    EXPECT_THAT(Journal(), ElementsAre("A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"));
    Journal().clear();
    w.Frames(2);
    EXPECT_THAT(Journal(), ElementsAre("A:Start", "B:Start", "A:Update", "B:Update", "A:Update", "B:Update"));
}

TEST(Lifecycle, InactiveObjectsAndDisabledComponentsWaitForActivation) {
    World w;
    w.AddScene("S", R"({"name": "S", "objects": [
      {"name": "Off", "active": false, "components": [{"type": "Recorder", "label": "Off"}]},
      {"name": "Disabled", "components": [{"type": "Recorder", "label": "Dis", "enabled": false}]}
    ]})");
    w.runtime.LoadSceneNow("S");
    w.Frames(1);
    // A disabled component still wakes with its object; an inactive object's components do not.
    EXPECT_THAT(Journal(), ElementsAre("Dis:Awake"));
    Journal().clear();
    // No frame passes between these two calls and the check, so the hooks must run inside
    // SetActive and SetEnabled. "Dis" gets no second Awake because it already had one at load.
    w.runtime.ActiveScene()->FindPath("Off")->SetActive(true);
    w.runtime.ActiveScene()->FindPath("Disabled")->GetComponent<Recorder>()->SetEnabled(true);
    EXPECT_THAT(Journal(), ElementsAre("Off:Awake", "Off:OnEnable", "Dis:OnEnable"));
}

// A's first Update activates Late in mid-frame: its Awake and OnEnable run inside that SetActive
// call, but it gets neither Start nor Update until the next frame, where L:Start comes ahead of
// the whole Update pass.
TEST(Lifecycle, ObjectActivatedDuringUpdateStartsNextFrame) {
    World w;
    w.AddScene("S", R"({"name": "S", "objects": [
      {"name": "A", "components": [{"type": "Recorder", "label": "A", "onFirstUpdate": "activate-other",
                                    "other": "Late"}]},
      {"name": "Late", "active": false, "components": [{"type": "Recorder", "label": "L"}]}
    ]})");
    w.runtime.LoadSceneNow("S");
    Journal().clear();
    w.Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("A:Start", "A:Update", "L:Awake", "L:OnEnable"));
    Journal().clear();
    w.Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("L:Start", "A:Update", "L:Update"));
}

TEST(Lifecycle, DestroyDuringUpdateIsDeferredToEndOfFrame) {
    World w;
    w.AddScene("S", R"({"name": "S", "objects": [
      {"name": "A", "components": [{"type": "Recorder", "label": "A", "onFirstUpdate": "destroy-other",
                                    "other": "B"}]},
      {"name": "B", "components": [{"type": "Recorder", "label": "B"}],
       "children": [{"name": "Child", "components": [{"type": "Recorder", "label": "C"}]}]}
    ]})");
    w.runtime.LoadSceneNow("S");
    ObjectRef b = w.runtime.ActiveScene()->FindPath("B");
    ObjectRef child = w.runtime.ActiveScene()->FindPath("B/Child");
    Journal().clear();
    w.Frames(1);
    // B still updates in the frame it was destroyed; then disable and destroy hooks, children too.
    EXPECT_THAT(Entries(":Update"), ElementsAre("A:Update", "B:Update", "C:Update"));
    // The "OnD" filter catches OnDisable and OnDestroy but not OnEnable. The whole subtree is
    // disabled, parent first, before the first OnDestroy runs.
    EXPECT_THAT(Entries("OnD"), ElementsAre("B:OnDisable", "C:OnDisable", "B:OnDestroy", "C:OnDestroy"));
    EXPECT_FALSE(b);
    EXPECT_FALSE(child);
    // A destroyed target leaves the reference false, yet still distinguishable from one that was
    // never set.
    EXPECT_TRUE(b.WasAssigned());
    Journal().clear();
    w.Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("A:Update"));
}

TEST(Lifecycle, SelfDestroyAndDestroyedReferences) {
    World w;
    w.AddScene("S", R"({"name": "S", "objects": [
      {"name": "A", "components": [{"type": "Recorder", "label": "A", "onFirstUpdate": "destroy-self"}]}
    ]})");
    w.runtime.LoadSceneNow("S");
    Ref<Recorder> rec = w.runtime.ActiveScene()->FindPath("A")->GetComponent<Recorder>();
    ASSERT_TRUE(rec);
    w.Frames(1);
    EXPECT_EQ(rec.Get(), nullptr);
    EXPECT_EQ(w.runtime.ActiveScene()->FindPath("A"), nullptr);
    // A reference to something new at the same address must not revive the old one.
    SceneObject* fresh = SceneObject::Create("Fresh");
    EXPECT_EQ(rec.Get(), nullptr);
    EXPECT_NE(fresh, nullptr);
}

// Off is inactive in its own right, so O hears nothing when P goes down or comes back. C keeps its
// own active flag throughout, so P's return enables it again, without a second Awake.
TEST(Lifecycle, DeactivatingParentDisablesSubtreeOnce) {
    World w;
    w.AddScene("S", R"({"name": "S", "objects": [
      {"name": "P", "components": [{"type": "Recorder", "label": "P"}],
       "children": [{"name": "C", "components": [{"type": "Recorder", "label": "C"}]},
                    {"name": "Off", "active": false, "components": [{"type": "Recorder", "label": "O"}]}]}
    ]})");
    w.runtime.LoadSceneNow("S");
    SceneObject* p = w.runtime.ActiveScene()->FindPath("P");
    Journal().clear();
    p->SetActive(false);
    EXPECT_THAT(Journal(), ElementsAre("P:OnDisable", "C:OnDisable"));
    EXPECT_FALSE(w.runtime.ActiveScene()->FindPath("P/C")->ActiveInHierarchy());
    EXPECT_TRUE(w.runtime.ActiveScene()->FindPath("P/C")->ActiveSelf());
    Journal().clear();
    p->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("P:OnEnable", "C:OnEnable"));
}

TEST(Lifecycle, FindRespectsActivityAndTags) {
    World w;
    w.AddScene("S", R"({"name": "S", "objects": [
      {"name": "Canvas", "children": [{"name": "Door Lock UI", "active": false},
                                      {"name": "Door Lock UI", "tag": "COLLAR"}]},
      {"name": "Hidden", "active": false, "tag": "Player"}
    ]})");
    w.runtime.LoadSceneNow("S");
    // Two siblings share a name: the active one is found.
    SceneObject* found = SceneObject::Find("Canvas/Door Lock UI");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Tag(), "COLLAR");
    EXPECT_EQ(SceneObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(SceneObject::FindWithTag("COLLAR"), found);
    EXPECT_EQ(found->Path(), "Canvas/Door Lock UI");
}

// Stands in for the interface and physics systems: delivers an event from BeforeUpdate to every
// active receiver, the way they do.
class Receiver : public Component {
public:
    static void Describe(Fields<Receiver>&) {}
    void Start() override { Journal().push_back("R:Start"); }
    void Click() { Journal().push_back("R:Click"); }  // a pointer or trigger hook
};

// Delivers in every frame through BeforeUpdate; Deliver is separate so that a test can also send
// the same event between frames.
struct EventSource : EngineSystem {
    void BeforeUpdate() override { Deliver(); }
    void Deliver() {
        Runtime::Current().ForEachObject([](SceneObject& o) {
            if (auto* r = o.GetComponent<Receiver>(); r && r->IsActiveAndEnabled()) r->Click();
        });
    }
};

TEST(Lifecycle, StartRunsBeforeAnyEventReachesAComponent) {
    World w;
    ComponentRegistry::Register<Receiver>("Receiver");
    EventSource events;
    w.runtime.AddSystem(&events);
    w.AddScene("S", R"({"name": "S", "objects": [
      {"name": "A", "components": [{"type": "Recorder", "label": "A", "onFirstUpdate": "activate-other",
                                    "other": "Panel"}]},
      {"name": "Panel", "active": false, "components": [{"type": "Receiver"}]}
    ]})");
    w.runtime.LoadSceneNow("S");
    w.Frames(1);  // A activates the panel in its Update
    Journal().clear();
    w.Frames(1);  // the frame's events come before its Update pass
    // The panel's Start has been pending since the last frame and must run before the first
    // system's BeforeUpdate, or Click would come first.
    EXPECT_THAT(Entries("R:"), ElementsAre("R:Start", "R:Click"));

    // A receiver enabled by an earlier system's events in the same frame starts before the next
    // system delivers to it.
    struct Opener : EngineSystem {
        SceneObject* target = nullptr;
        void BeforeUpdate() override {
            if (target) target->SetActive(true);
            target = nullptr;
        }
    } opener;
    EventSource later;
    w.runtime.AddSystem(&opener);
    w.runtime.AddSystem(&later);
    SceneObject* second = SceneObject::Create("Second");
    second->AddComponent<Receiver>();
    // Switched off before a frame has passed, so its Start has not run yet and is due after the
    // next activation.
    second->SetActive(false);
    opener.target = second;
    Journal().clear();
    w.Frames(1);
    // In order: events clicks the panel, opener activates Second, Second's Start runs, then later
    // clicks both receivers. The systems run in the order they were added.
    EXPECT_THAT(Entries("R:"), ElementsAre("R:Click", "R:Start", "R:Click", "R:Click"));

    // Between frames (a scripted click), the deliverer runs the pending Starts first.
    SceneObject* panel = w.runtime.ActiveScene()->FindPath("Panel");
    panel->SetActive(false);
    // With the panel and Second off, Other is the sole active receiver, so exactly one Start and
    // one Click are expected.
    second->SetActive(false);
    SceneObject* other = SceneObject::Create("Other");
    other->AddComponent<Receiver>();
    Journal().clear();
    w.runtime.RunPendingStarts();
    events.Deliver();
    EXPECT_THAT(Entries("R:"), ElementsAre("R:Start", "R:Click"));
}

}  // namespace
}  // namespace kv::test
