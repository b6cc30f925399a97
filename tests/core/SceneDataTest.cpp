#include "tests/core/Recorder.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace kv::test {
namespace {

struct Step {
    int count = 0;
    float delay = 0;
    static void Describe(Fields<Step>& f) {
        f.Field("count", &Step::count);
        f.Field("delay", &Step::delay);
    }
};

enum class Mode { Off, On };

class Everything : public Component {
public:
    bool flag = false;
    int number = 0;
    float amount = 0;
    std::string text;
    Vec3 offset{0};
    Color tint{1};
    Quat turn{kIdentity};
    Mode mode = Mode::Off;
    ObjectRef target;
    Ref<Recorder> recorder;
    std::vector<Step> steps;
    std::vector<std::string> words;
    Event onUse;

    static void Describe(Fields<Everything>& f) {
        f.Field("flag", &Everything::flag);
        f.Field("number", &Everything::number);
        f.Field("amount", &Everything::amount);
        f.Field("text", &Everything::text);
        f.Field("offset", &Everything::offset);
        f.Field("tint", &Everything::tint);
        f.Field("turn", &Everything::turn);
        f.Field("mode", &Everything::mode);
        f.Field("target", &Everything::target);
        f.Field("recorder", &Everything::recorder);
        f.Field("steps", &Everything::steps);
        f.Field("words", &Everything::words);
        f.Field("onUse", &Everything::onUse);
    }
};

struct DataWorld : World {
    DataWorld() { ComponentRegistry::Register<Everything>("Everything"); }
};

TEST(SceneData, EveryFieldKindLoadsAndWiredCallsRun) {
    DataWorld w;
    w.provider.AddPrefab("Lamp", R"({"name": "Lamp", "children": [
        {"name": "Bulb", "components": [{"type": "Recorder", "label": "bulb"}]},
        {"name": "Switch", "components": [{"type": "Everything", "target": "./Bulb", "number": 1}]}]})",
                         "Lamp.json");
    w.AddScene("S", R"({
      // comments are allowed
      "name": "S", "objects": [
      {"name": "Log", "components": [{"type": "Recorder", "label": "log"}]},
      {"name": "Thing", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": "Interact", "tag": "COLLAR",
       "components": [{"type": "Everything", "flag": true, "number": 7, "amount": 0.5, "text": "6853",
         "offset": [0, 1, 0], "tint": "#FF000080", "turn": [0, 0, 90], "mode": 1, "target": "Log",
         "recorder": "Log", "steps": [{"count": 2, "delay": 0.25}], "words": ["a", "b"],
         "onUse": [{"target": "Log", "component": "Recorder", "operation": "Note", "arg": "6"},
                   {"target": "Log", "component": "SceneObject", "operation": "SetActive", "arg": false}]}]},
      {"prefab": "Lamp", "name": "Lamp A", "position": [5, 0, 0],
       "overrides": {"Switch": {"components": {"Everything": {"number": 2}}}}},
      {"prefab": "Lamp", "name": "Lamp B"}
    ]})");
    EXPECT_THAT(w.provider.Check("S"), ::testing::IsEmpty());
    w.runtime.LoadSceneNow("S");
    Scene& s = *w.runtime.ActiveScene();
    SceneObject* thing = s.FindPath("Thing");
    ASSERT_NE(thing, nullptr);
    auto* e = thing->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->number, 7);
    EXPECT_FLOAT_EQ(e->amount, 0.5f);
    EXPECT_EQ(e->text, "6853");
    EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(e->mode, Mode::On);
    EXPECT_EQ(e->target.Get(), s.FindPath("Log"));
    EXPECT_EQ(e->recorder.Get(), s.FindPath("Log")->GetComponent<Recorder>());
    ASSERT_EQ(e->steps.size(), 1u);
    EXPECT_EQ(e->steps[0].count, 2);
    EXPECT_THAT(e->words, ElementsAre("a", "b"));
    EXPECT_EQ(thing->Layer(), Layers::kInteract);
    EXPECT_EQ(thing->Tag(), "COLLAR");
    EXPECT_NEAR(thing->GetTransform().Forward().x, 1.0f, 1e-5);
    // Prefab instances: relative references stay inside each instance; overrides apply to one.
    auto* switchA = s.FindPath("Lamp A/Switch")->GetComponent<Everything>();
    auto* switchB = s.FindPath("Lamp B/Switch")->GetComponent<Everything>();
    EXPECT_EQ(switchA->target.Get(), s.FindPath("Lamp A/Bulb"));
    EXPECT_EQ(switchB->target.Get(), s.FindPath("Lamp B/Bulb"));
    EXPECT_EQ(switchA->number, 2);
    EXPECT_EQ(switchB->number, 1);
    EXPECT_FLOAT_EQ(s.FindPath("Lamp A")->GetTransform().Position().x, 5.0f);

    int runtimeCalls = 0;
    e->onUse.AddListener([&] { ++runtimeCalls; });
    e->onUse.Invoke();
    EXPECT_THAT(Entries("Note"), ElementsAre("log:Note(6)"));
    EXPECT_FALSE(s.FindPath("Log")->ActiveSelf());
    EXPECT_EQ(runtimeCalls, 1);

    std::string dumped;
    ASSERT_TRUE(e->Type()->DumpField(*e, "steps", dumped));
    EXPECT_EQ(dumped, "[{count: 2, delay: 0.25}]");
    ASSERT_TRUE(e->Type()->DumpField(*e, "target", dumped));
    EXPECT_EQ(dumped, "Log");
}

// Each broken scene yields one clear error naming the file, the object and the field; the rest
// of the scene still loads.
TEST(SceneData, BrokenContentGivesNamedErrorsAndLoadsTheRest) {
    struct Case {
        const char* object;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"name": "X", "components": [{"type": "Nope"}]})", "X: unknown component type \"Nope\""},
        {R"({"name": "X", "components": [{"type": "Everything", "number": "7"}]})",
         "X: Everything.number: expected a whole number, found \"7\""},
        {R"({"name": "X", "components": [{"type": "Everything", "numbr": 7}]})", "X: Everything.numbr: no such field"},
        {R"({"name": "X", "components": [{"type": "Everything", "target": "Missing/Path"}]})",
         "X: Everything.target: no object at path \"Missing/Path\""},
        {R"({"name": "X", "components": [{"type": "Everything", "recorder": "Keep"}]})",
         "X: Everything.recorder: object \"Keep\" has no Recorder"},
        {R"({"name": "X", "components": [{"type": "Everything", "offset": [1, 2]}]})",
         "X: Everything.offset: expected a 3D vector"},
        {R"({"name": "X", "components": [{"type": "Everything", "tint": "#GG0000"}]})", "expected a colour"},
        {R"({"name": "X", "components": [{"type": "Everything", "onUse": [{"target": "Keep", "component": "Recorder", "operation": "Note"}]}]})",
         "X: Everything.onUse: object \"Keep\" has no Recorder"},
        {R"({"name": "X", "components": [{"type": "Everything", "onUse": [{"target": "X", "component": "Everything", "operation": "Fly"}]}]})",
         "Everything has no operation \"Fly\""},
        {R"({"name": "X", "layer": "Sky"})", "X: layer: expected a layer name or 0 to 31"},
        {R"({"prefab": "Ghost", "name": "X"})", "X: no prefab named \"Ghost\""},
        {R"({"name": "X", "colour": 1})", "X: unknown object property \"colour\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        DataWorld w;
        w.AddScene("S", std::string(R"({"name": "S", "objects": [{"name": "Keep"}, )") + c.object + "]}");
        std::vector<std::string> errors = w.provider.Check("S");
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
        EXPECT_THAT(errors[0], HasSubstr("S.json: "));
        EXPECT_THAT(errors[0], HasSubstr(c.expected));
        // Loading the same scene logs instead of failing, and keeps what it could build.
        w.runtime.LoadSceneNow("S");
        EXPECT_NE(w.runtime.ActiveScene()->FindPath("Keep"), nullptr);
    }
}

TEST(SceneData, MalformedFilesAreReportedNotFatal) {
    const char* files[] = {"{\"name\": \"S\", \"objects\": [", "[]", "{\"name\": \"S\"}", "",
                           "{\"name\": \"S\", \"objects\": [1, \"x\", {\"components\": 3}]}"};
    for (const char* text : files) {
        SCOPED_TRACE(text);
        DataWorld w;
        w.AddScene("S", text);
        EXPECT_FALSE(w.provider.Check("S").empty());
        EXPECT_TRUE(w.runtime.LoadSceneNow("S"));
        EXPECT_EQ(SceneManager::ActiveSceneName(), "S");
    }
}

}  // namespace
}  // namespace kv::test
