// Engine facilities game code leans on: finding by type, get-or-add with set-up, prefab
// instances, delayed destruction, the random ball, scene loading by index with notifications.
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/math/Random.h"
#include "tests/core/Recorder.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

// Notes the value its set-up gave it when it wakes.
class Tuned : public Component {
public:
    // These strings are the JSON keys used by the scenes and prefabs below, and they also appear
    // in the expected "Tuned.spawn: ..." errors, so a rename has to be made in all of those
    // places.
    static void Describe(Fields<Tuned>& f) {
        f.Field("volume", &Tuned::volume);
        f.Field("target", &Tuned::target);
        f.Field("spawn", &Tuned::spawn);
    }
    float volume = 1;
    ObjectRef target;
    PrefabRef spawn;
    // Logs the volume in whole tenths, so 0.5 is written as "volume=5" and the untouched default
    // as "volume=10". The cast cuts off anything finer.
    void Awake() override { Journal().push_back("Awake volume=" + std::to_string(int(volume * 10))); }
    void OnEnable() override { Journal().push_back("OnEnable"); }
};

// Tuned is registered before the scene is loaded because the JSON refers to it by that name.
struct FacilityWorld : World {
    FacilityWorld() {
        ComponentRegistry::Register<Tuned>("Tuned");
        provider.AddPrefab("Lamp", R"({"name": "Lamp", "position": [0, 2, 0], "children": [{"name": "Bulb"}],
            "components": [{"type": "Tuned", "volume": 0.5, "target": "./Bulb"}, {"type": "Recorder", "label": "Lamp"}]})",
                           "Lamp.prefab.json");
        // Room stands at x = 10 so that world and local positions under it differ. S is added
        // first, which makes it scene index 0.
        AddScene("S", R"({"name": "S", "objects": [{"name": "Room", "position": [10, 0, 0],
            "components": [{"type": "Tuned", "spawn": "Lamp"}]}]})");
        runtime.LoadSceneNow("S");
        room = runtime.ActiveScene()->FindPath("Room");
        // Loading S has already woken Room's own Tuned; clearing here leaves each test with only
        // the entries it causes.
        Journal().clear();
    }
    // Points into scene S, so it must not be used once another scene has replaced S.
    SceneObject* room;
};

TEST(Facilities, FindObjectOfTypeSearchesSurvivorsFirstAndSkipsWhatCannotAnswer) {
    FacilityWorld w;
    auto add = [&](const char* name, SceneObject* parent = nullptr) {
        Tuned* t = SceneObject::Create(name, parent)->AddComponent<Tuned>();
        return t;
    };
    Tuned* inRoom = w.room->GetComponent<Tuned>();
    Tuned* disabled = add("Disabled");
    disabled->SetEnabled(false);
    Tuned* inactive = add("Inactive");
    inactive->Object().SetActive(false);
    Tuned* child = add("Child", w.room);
    Tuned* dying = add("Dying");
    // No frame runs between this call and the searches, so an object awaiting destruction has to
    // be left out at once.
    SceneObject::Destroy(&dying->Object());
    Tuned* survivor = add("Survivor");
    // Created last yet expected first, which shows that survivors are searched ahead of the scene
    // whatever the creation order.
    SceneObject::DontDestroyOnLoad(&survivor->Object());

    EXPECT_EQ(SceneObject::FindObjectOfType<Tuned>(), survivor);
    EXPECT_THAT(SceneObject::FindObjectsOfType<Tuned>(), ElementsAre(survivor, inRoom, child));
    // Only the Lamp prefab carries a Recorder and no Lamp has been instantiated, so the search
    // finds nothing and gives null.
    EXPECT_EQ(SceneObject::FindObjectOfType<Recorder>(), nullptr);
    SceneObject::Destroy(&survivor->Object());
    w.Frames(1);
    EXPECT_EQ(SceneObject::FindObjectOfType<Tuned>(), inRoom);
}

TEST(Facilities, GetOrAddComponentSetsUpANewComponentBeforeItWakes) {
    FacilityWorld w;
    SceneObject* o = SceneObject::Create("Speaker");
    // The logged 3 rather than the default 10 proves that the set-up ran before Awake.
    Tuned* t = o->GetOrAddComponent<Tuned>([](Tuned& c) { c.volume = 0.3f; });
    EXPECT_THAT(Journal(), ElementsAre("Awake volume=3", "OnEnable"));
    Journal().clear();
    // An existing one is returned as it is.
    EXPECT_EQ(o->GetOrAddComponent<Tuned>([](Tuned& c) { c.volume = 0.9f; }), t);
    EXPECT_FLOAT_EQ(t->volume, 0.3f);
    EXPECT_TRUE(Journal().empty());
    // On an inactive object the set-up runs now, Awake when it is activated.
    SceneObject* off = SceneObject::Create("Off");
    off->SetActive(false);
    // Goes through a component instead of its object, and without a set-up. The journal staying
    // empty shows that no second Tuned was added.
    Tuned* later = w.room->GetComponent<Tuned>()->GetOrAddComponent<Tuned>();  // the room already has one
    EXPECT_EQ(later, w.room->GetComponent<Tuned>());
    off->GetOrAddComponent<Tuned>([](Tuned& c) { c.volume = 0.7f; });
    EXPECT_TRUE(Journal().empty());
    off->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("Awake volume=7", "OnEnable"));
}

TEST(Facilities, InstantiatePrefabAtAWorldPoseUnderAParent) {
    FacilityWorld w;
    const PrefabRef& lamp = w.room->GetComponent<Tuned>()->spawn;
    ASSERT_EQ(lamp.name, "Lamp");
    // The pose is in world space: x = 11 under Room at x = 10 must come out as local x = 1.
    SceneObject* a = SceneObject::Instantiate(lamp, Vec3{11, 1, 0}, kIdentity, w.room);
    // With no pose or parent given, the prefab's own position applies. Both instances wake inside
    // these calls, before any frame, with components in the order the prefab lists them and each
    // Awake followed directly by its OnEnable.
    SceneObject* b = SceneObject::Instantiate(lamp);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Parent(), w.room);
    EXPECT_NEAR(glm::distance(a->GetTransform().Position(), Vec3{11, 1, 0}), 0, 1e-5);
    EXPECT_NEAR(glm::distance(a->GetTransform().LocalPosition(), Vec3{1, 1, 0}), 0, 1e-5);
    EXPECT_NEAR(glm::distance(b->GetTransform().Position(), Vec3{0, 2, 0}), 0, 1e-5);  // its own pose
    // Fields are set before Awake, and "./" references point into each instance.
    EXPECT_THAT(Journal(), ElementsAre("Awake volume=5", "OnEnable", "Lamp:Awake", "Lamp:OnEnable", "Awake volume=5",
                                       "OnEnable", "Lamp:Awake", "Lamp:OnEnable"));
    EXPECT_EQ(a->GetComponent<Tuned>()->target.Get(), a->FindChild("Bulb"));
    EXPECT_EQ(b->GetComponent<Tuned>()->target.Get(), b->FindChild("Bulb"));
    EXPECT_EQ(w.runtime.ActiveScene()->FindPath("Room/Lamp"), a);
    Journal().clear();
    // Start waits for the first frame after instantiation. Tuned logs no Start, so only the two
    // Recorders appear.
    w.Frames(1);
    EXPECT_THAT(Entries("Start"), ElementsAre("Lamp:Start", "Lamp:Start"));

    EXPECT_EQ(SceneObject::Instantiate(PrefabRef{"Nothing"}), nullptr);
    EXPECT_EQ(SceneObject::Instantiate(PrefabRef{}), nullptr);
}

TEST(Facilities, PrefabFieldNamesAKnownPrefab) {
    FacilityWorld w;
    struct Case {
        const char* value;
        const char* error;  // expected part of the one error, or null
    };
    const Case cases[] = {
        {R"("Lamp")", nullptr},
        {"null", nullptr},
        {R"("")", nullptr},
        {R"("Lmap")", "Tuned.spawn: no prefab named \"Lmap\""},
        {"3", "Tuned.spawn: expected a prefab name, found 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The value is spliced in as raw JSON, which is why the string cases carry their own
        // quotes and 3 arrives as a number. The scene name is reused, so each pass has to replace
        // the text of the one before.
        w.provider.AddScene("Check",
                            std::string(R"({"name": "Check", "objects": [{"name": "O",
            "components": [{"type": "Tuned", "spawn": )") +
                                c.value + "}]}]}",
                            "Check.json");
        auto errors = w.provider.Check("Check");
        if (!c.error) {
            EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
            continue;
        }
        // Stops the test here if there is no error, since the next line reads the first one.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], ::testing::HasSubstr(c.error));
    }
}

TEST(Facilities, DestroyAfterADelayOfScaledTime) {
    FacilityWorld w;
    SceneObject* o = SceneObject::Create("Letter");
    Tuned* c = w.room->GetComponent<Tuned>();
    // Raw pointers would dangle after the destruction; these references turn false instead and can
    // still be tested.
    ObjectRef ref(o);
    Ref<Tuned> component(c);
    SceneObject::Destroy(o, 0.5f);
    SceneObject::Destroy(c, 0.25f);
    w.Frames(14);
    EXPECT_TRUE(component);  // 14 / 60 s < 0.25 s
    // The 15th frame reaches 15 / 60 = 0.25 s, the component's delay. The object's 0.5 s needs 30
    // frames.
    w.Frames(1);
    EXPECT_FALSE(component);
    EXPECT_TRUE(ref);
    w.runtime.SetTimeScale(0);  // paused: the delay stands still
    // A full second of frames, well over the 0.25 s left, would destroy the object if the delay
    // ran on unscaled time.
    w.Frames(60);
    EXPECT_TRUE(ref);
    w.runtime.SetTimeScale(1);
    // 15 + 14 = 29 scaled frames make about 0.483 s, still short of 0.5 s; the next frame
    // completes it.
    w.Frames(14);
    EXPECT_TRUE(ref);
    w.Frames(1);
    EXPECT_FALSE(ref);
    // A target destroyed meanwhile is no trouble.
    SceneObject* gone = SceneObject::Create("Gone");
    SceneObject::Destroy(gone, 0.1f);
    SceneObject::Destroy(gone);
    // Ten frames are about 0.167 s, so the 0.1 s delay runs out after its target has gone.
    w.Frames(10);
}

TEST(Facilities, InsideUnitSphereFillsTheBallEvenly) {
    // A fixed seed makes the counts repeatable, so the tolerances below cannot fail by chance from
    // run to run.
    Random::Seed(7);
    int inner = 0, positiveX = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        Vec3 p = Random::InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        // Picking the radius uniformly would put half of the points in here instead of an eighth,
        // so this count catches crowding at the centre.
        inner += glm::length(p) < 0.5f;
        positiveX += p.x > 0;
    }
    // By volume an eighth of the points lie within half the radius; half have x > 0.
    EXPECT_NEAR(inner / double(n), 0.125, 0.01);
    EXPECT_NEAR(positiveX / double(n), 0.5, 0.02);
}

TEST(Facilities, SceneManagerLoadsByIndexInTheBackgroundAndNotifiesListeners) {
    FacilityWorld w;
    w.AddScene("Next", R"({"name": "Next", "objects": [{"name": "N"}]})");
    std::vector<std::string> loaded;
    // Added after S was first loaded, so that load is not in the list.
    int id = SceneManager::AddSceneLoadedListener([&](Scene& s) { loaded.push_back(s.Name()); });
    int removed = SceneManager::AddSceneLoadedListener([&](Scene&) { loaded.push_back("removed"); });
    SceneManager::RemoveSceneLoadedListener(removed);
    EXPECT_EQ(SceneManager::LoadSceneAsync(5), nullptr);
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // The number of frames a background load takes is left open; the cap turns a stalled load into
    // a failure instead of an endless loop.
    for (int i = 0; i < 10 && !op->isDone; ++i) w.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Next");
    ASSERT_TRUE(SceneManager::LoadScene(0));
    w.Frames(1);
    EXPECT_THAT(loaded, ElementsAre("Next", "S"));
    // The listener writes to a local vector, so it must be gone before that vector is.
    SceneManager::RemoveSceneLoadedListener(id);
}

// A line's topic is its opening tag; narrowed to some topics, the log drops the debug and info
// lines of the others and lets every warning and error through.
TEST(Facilities, LogTopicsNarrowDebugAndInfoLinesButNeverWarnings) {
    EXPECT_EQ(Log::Topic("[PadlockPuzzle] 슬롯 회전 중"), "PadlockPuzzle");
    EXPECT_EQ(Log::Topic("선택된 캐릭터가 없습니다!"), "");
    EXPECT_EQ(Log::Topic("[unclosed tag"), "");
    struct Case {
        LogLevel level;
        const char* line;
        bool kept;
    } cases[] = {
        {LogLevel::Info, "[PadlockPuzzle] opened", true},
        {LogLevel::Debug, "[KeypadManagerLite] beep", false},
        {LogLevel::Info, "untagged", true},
        {LogLevel::Warning, "[KeypadManagerLite] no clip", true},
        {LogLevel::Error, "[Runtime] no scene", true},
    };
    std::vector<std::string> seen;
    // Copies each line, because a string_view need not stay valid after the call.
    int sink = Log::AddSink([&](LogLevel, std::string_view line) { seen.emplace_back(line); });
    // Both KeypadManagerLite cases have a topic outside this list: the debug line is dropped,
    // while the warning gets through on its level.
    Log::ShowOnlyTopics({"PadlockPuzzle", ""});
    for (const Case& c : cases) {
        seen.clear();
        Log::Write(c.level, c.line);
        EXPECT_EQ(seen.size(), c.kept ? 1u : 0u) << c.line;
    }
    // An empty list lifts the narrowing, so the beep dropped above now arrives. It also keeps the
    // filter from affecting later tests.
    Log::ShowOnlyTopics({});
    seen.clear();
    Log::Debug("[KeypadManagerLite] beep");
    EXPECT_EQ(seen.size(), 1u);
    Log::RemoveSink(sink);
}

}  // namespace
}  // namespace kv::test
