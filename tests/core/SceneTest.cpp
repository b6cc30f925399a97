#include "tests/core/Recorder.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

struct TwoScenes : World {
    TwoScenes() {
        AddScene("First", R"({"name": "First", "objects": [
          {"name": "Keeper", "components": [{"type": "Recorder", "label": "K"}]},
          {"name": "Local", "components": [{"type": "Recorder", "label": "L1"}]}]})");
        // Enough objects that a background load takes several frames.
        std::string many =
            R"({"name": "Second", "objects": [{"name": "Local", "components": [{"type": "Recorder", "label": "L2"}]})";
        for (int i = 0; i < 40; ++i) many += R"(, {"name": "Filler )" + std::to_string(i) + R"("})";
        AddScene("Second", many + "]}");
        provider.SetObjectsPerStep(5);
    }
};

TEST(Scenes, LoadReplacesAtEndOfFrameAndNotifies) {
    TwoScenes w;
    std::vector<std::string> loaded;
    w.runtime.AddSceneLoadedListener([&](Scene& s) { loaded.push_back(s.Name()); });
    w.runtime.LoadSceneNow("First");
    w.Frames(1);
    Journal().clear();
    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");  // not before the frame ends
    w.Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
    EXPECT_EQ(w.runtime.ActiveScene()->BuildIndex(), 1);
    EXPECT_THAT(loaded, ElementsAre("First", "Second"));
    // The old scene's components were updated in that frame, then torn down, then the new one woke.
    EXPECT_THAT(Journal(), ElementsAre("K:Update", "L1:Update", "K:OnDisable", "L1:OnDisable", "K:OnDestroy",
                                       "L1:OnDestroy", "L2:Awake", "L2:OnEnable"));
}

TEST(Scenes, UnknownSceneIsRefusedAndNothingChanges) {
    TwoScenes w;
    w.runtime.LoadSceneNow("First");
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    w.Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
}

// The first load of a scene builds it whole when asked (its data is checked before any of it goes
// live, and that build is the one used), so it is ready at once; a later load of the same scene
// builds it a slice per frame. Either way the progress holds at 0.9 until activation is allowed.
TEST(Scenes, BackgroundLoadHoldsAt90PercentUntilActivationIsAllowed) {
    for (bool loadedBefore : {false, true}) {
        SCOPED_TRACE(loadedBefore ? "a later load" : "the first load");
        TwoScenes w;
        if (loadedBefore) w.runtime.LoadSceneNow("Second");
        w.runtime.LoadSceneNow("First");
        auto op = SceneManager::LoadSceneAsync("Second");
        ASSERT_TRUE(op);
        op->allowSceneActivation = false;
        std::vector<float> progress;
        for (int i = 0; i < 20; ++i) {
            w.Frames(1);
            progress.push_back(op->progress);
        }
        EXPECT_GT(progress.front(), 0.0f);
        if (loadedBefore) {
            EXPECT_LT(progress[1], 0.9f);  // rises over several frames
        }
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_FLOAT_EQ(progress.back(), 0.9f);
        EXPECT_FALSE(op->isDone);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
        op->allowSceneActivation = true;
        w.Frames(1);
        EXPECT_TRUE(op->isDone);
        EXPECT_FLOAT_EQ(op->progress, 1.0f);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
        EXPECT_EQ(w.runtime.ActiveScene()->ObjectCount(), 41u);
    }
}

TEST(Scenes, SurvivorsOutliveSceneLoads) {
    TwoScenes w;
    w.runtime.LoadSceneNow("First");
    SceneObject* keeper = w.runtime.ActiveScene()->FindPath("Keeper");
    SceneObject::DontDestroyOnLoad(keeper);
    ObjectRef keeperRef = keeper;
    ObjectRef localRef = w.runtime.ActiveScene()->FindPath("Local");
    SceneManager::LoadScene("Second");
    w.Frames(1);
    SceneManager::LoadScene("First");
    w.Frames(1);
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(localRef);
    EXPECT_TRUE(keeperRef->ActiveInHierarchy());
    EXPECT_TRUE(Entries("K:OnDestroy").empty());
    EXPECT_EQ(Entries("K:Awake").size(), 2u);  // the survivor plus the new scene's own Keeper
    EXPECT_EQ(SceneObject::Find("Keeper") != nullptr, true);
}

// A root that keeps itself across loads from its Awake leaves the scene's root list while the
// scene is being activated; the roots after it must still come to life.
struct KeepSelf : Component {
    static void Describe(Fields<KeepSelf>&) {}
    void Awake() override { SceneObject::DontDestroyOnLoad(&Object()); }
};

TEST(Scenes, ARootThatSurvivesFromItsAwakeDoesNotHideTheNextRoot) {
    World w;
    ComponentRegistry::Register<KeepSelf>("KeepSelf");
    w.AddScene("S", R"({"name": "S", "objects": [
      {"name": "Manager", "components": [{"type": "KeepSelf"}, {"type": "Recorder", "label": "M"}]},
      {"name": "Next", "components": [{"type": "Recorder", "label": "N"}]},
      {"name": "Last", "components": [{"type": "Recorder", "label": "L"}]}
    ]})");
    ASSERT_TRUE(w.runtime.LoadSceneNow("S"));
    w.Frames(1);
    for (const char* label : {"M", "N", "L"}) EXPECT_EQ(Entries(std::string(label) + ":Start").size(), 1u) << label;
    EXPECT_TRUE(w.runtime.ActiveScene()->FindPath("Next")->ActiveInHierarchy());
}

// Names may contain "/": a path step matches a name followed by "/" or the end, longest first,
// falling back to a shorter name when the longer one leads nowhere. Tags tell apart objects whose
// paths read the same.
TEST(Scenes, PathsFindNamesThatContainSlashes) {
    World w;
    w.AddScene("S", R"({"name": "S", "objects": [
      {"name": "Room 02 / Twin", "tag": "twin", "children": [
        {"name": "Interact Props", "tag": "props", "children": [{"name": "CrowBar", "tag": "crowbar"}]},
        {"name": "Off", "tag": "off", "active": false}]},
      {"name": "Room 02", "children": [{"name": "Twin", "children": [{"name": "Only Here", "tag": "only"}]}]},
      {"name": "A", "children": [{"name": "B", "tag": "a.b", "children": [{"name": "C", "tag": "a.b.c"}]}]},
      {"name": "A/B", "tag": "ab", "children": [{"name": "D", "tag": "ab.d"}]},
      {"name": "Plain", "children": [{"name": "x/y", "tag": "xy"}, {"name": "x", "children": [{"name": "y", "tag": "x.y"}]}]}
    ]})");
    w.runtime.LoadSceneNow("S");
    Scene& scene = *w.runtime.ActiveScene();
    struct Case {
        const char* path;
        const char* tag;  // of the object found, or null for nothing
    };
    const Case cases[] = {
        {"Room 02 / Twin", "twin"},
        {"Room 02 / Twin/Interact Props/CrowBar", "crowbar"},
        {"/Room 02 / Twin/Interact Props", "props"},
        {"Room 02/Twin/Only Here", "only"},  // the shorter root, after the longer led nowhere
        {"Room 02 / Twin/Nothing", nullptr},
        {"Room 02 /", nullptr},  // a prefix of a name is not a match
        {"A/B", "ab"},           // the longer name wins
        {"A/B/D", "ab.d"},
        {"A/B/C", "a.b.c"},  // "A/B" has no C: back to "A"
        {"Plain/x/y", "xy"},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SceneObject* o = scene.FindPath(c.path);
        if (!c.tag) {
            EXPECT_EQ(o, nullptr);
            continue;
        }
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Tag(), c.tag);
        EXPECT_EQ(SceneObject::Find(c.path), o);  // the active-only search agrees on active objects
    }
    SceneObject* twin = scene.FindPath("Room 02 / Twin");
    EXPECT_EQ(twin->FindChild("Interact Props/CrowBar")->Tag(), "crowbar");
    ASSERT_NE(scene.FindPath("Room 02 / Twin/Off"), nullptr);
    EXPECT_EQ(SceneObject::Find("Room 02 / Twin/Off"), nullptr);
}

}  // namespace
}  // namespace kv::test
