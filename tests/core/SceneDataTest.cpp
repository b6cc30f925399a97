/*
 * Exercises the scene loader end to end: a test hands scene and prefab text to a World, asks the
 * provider's Check for messages, loads the scene through the Runtime and inspects the live
 * objects. The components declared here exist to be described, giving fields, operations, base
 * classes and interface references something to be written into. DataWorld registers the shared
 * ones by type name, and a test that needs more registers them before it loads. Wired calls are
 * observed through Recorder's process-wide journal, which a new World clears.
 */
#include "tests/core/Recorder.h"

#include "engine/core/Log.h"
#include "engine/text/ITextLabel.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Declared outside any namespace so that InterfaceName is also tried on a type whose name has no
// qualifier to strip. The virtual destructor makes it polymorphic, as an interface is.
struct GlobalProbe {
    virtual ~GlobalProbe() = default;
};

namespace kv::test {
namespace {

// A list element rather than a component: it only needs its own Describe. The order of the Field
// calls is also the order of a dump, so {"count": 2, "delay": 0.25} comes back as {count: 2,
// delay: 0.25}.
struct Step {
    int count = 0;
    float delay = 0;
    static void Describe(Fields<Step>& f) {
        f.Field("count", &Step::count);
        f.Field("delay", &Step::delay);
    }
};

// Scene data gives the mode as a number, and 1 is expected to load as On, so the order of the
// enumerators is part of what the tests rely on.
enum class Mode { Off, On };

// A label that is not a canvas label: interface references must find any implementation.
class Sign : public Component, public ITextLabel {
public:
    std::string text;
    Color color{1};
    // Describes nothing, so scene data cannot set the text or the colour of a Sign; the tests
    // change the text through the ITextLabel reference instead.
    static void Describe(Fields<Sign>&) {}
    void SetText(std::string value) override { text = std::move(value); }
    const std::string& GetText() const override { return text; }
    void SetColor(Color value) override { color = value; }
    Color GetColor() const override { return color; }
};

// The initial values differ from those the first test loads, so a field the loader skipped fails
// its comparison instead of passing by luck. A new field needs a line in Describe as well, or its
// key in a scene is reported as no such field.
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
    // Written in the data as an object path, just like target, but resolved to the Recorder on
    // that object. An object without one is an error, though the scene still loads.
    Ref<Recorder> recorder;
    std::vector<Step> steps;
    std::vector<std::string> words;
    // Holds two sorts of call: those wired in scene data, each naming a target, a component, an
    // operation and perhaps an argument, and listeners added in code. Invoke runs both.
    Event onUse;
    // ITextLabel is not a Component, so this reference has to be matched by what a component
    // implements and not by its registered type name.
    Ref<ITextLabel> label;
    LayerMask mask;
    int uses = 0;  // run-time state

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
        f.Field("label", &Everything::label);
        f.Field("mask", &Everything::mask);
        // State makes the value visible to DumpField and marks it in FindField, but a scene that
        // tries to set it is refused.
        f.State("uses", &Everything::uses);
    }
};

struct DataWorld : World {
    // The World base is constructed first and has already cleared the journal and registered
    // Recorder. The strings given here are what "type" must spell in a scene; any other name is
    // reported as an unknown component type.
    DataWorld() {
        ComponentRegistry::Register<Everything>("Everything");
        ComponentRegistry::Register<Sign>("Sign");
    }
};

TEST(SceneData, EveryFieldKindLoadsAndWiredCallsRun) {
    DataWorld w;
    // Bulb and Switch are siblings, so "./Bulb" written on Switch can only be found by starting at
    // the root of the prefab instance, not at Switch itself.
    w.provider.AddPrefab("Lamp", R"({"name": "Lamp", "children": [
        {"name": "Bulb", "components": [{"type": "Recorder", "label": "bulb"}]},
        {"name": "Switch", "components": [{"type": "Everything", "target": "./Bulb", "number": 1}]}]})",
                         "Lamp.json");
    // The two calls wired to onUse take arguments of different kinds, a string for Note and a
    // boolean for SetActive. The component name "SceneObject" addresses the target object itself
    // rather than a component on it.
    w.AddScene("S", R"({
      // comments are allowed
      "name": "S", "objects": [
      {"name": "Log", "components": [{"type": "Recorder", "label": "log"}]},
      {"name": "Board", "components": [{"type": "Recorder"}, {"type": "Sign"}]},
      {"name": "Thing", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": "Interact", "tag": "COLLAR",
       "components": [{"type": "Everything", "flag": true, "number": 7, "amount": 0.5, "text": "6853",
         "offset": [0, 1, 0], "tint": "#FF000080", "turn": [0, 0, 90], "mode": 1, "target": "Log",
         "recorder": "Log", "label": "Board", "mask": ["Interact", "Default"], "steps": [{"count": 2, "delay": 0.25}], "words": ["a", "b"],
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
    // ASSERT leaves the test at once, which the pointer checks need because the lines after them
    // dereference the result; EXPECT would carry on into a null pointer.
    ASSERT_NE(thing, nullptr);
    auto* e = thing->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->number, 7);
    EXPECT_FLOAT_EQ(e->amount, 0.5f);
    EXPECT_EQ(e->text, "6853");
    // The fourth pair of hex digits in #FF000080 is alpha: 0x80 is 128, which becomes 128 / 255,
    // about 0.502.
    EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(e->mode, Mode::On);
    EXPECT_EQ(e->target.Get(), s.FindPath("Log"));
    EXPECT_EQ(e->recorder.Get(), s.FindPath("Log")->GetComponent<Recorder>());
    ASSERT_EQ(e->steps.size(), 1u);
    EXPECT_EQ(e->steps[0].count, 2);
    EXPECT_THAT(e->words, ElementsAre("a", "b"));
    // Mask turns a layer number into its single bit, and the names in the list are joined with OR,
    // so their order in the data does not matter.
    EXPECT_EQ(e->mask, Layers::Mask(Layers::kInteract) | Layers::Mask(Layers::kDefault));
    EXPECT_EQ(thing->Layer(), Layers::kInteract);
    EXPECT_EQ(thing->Tag(), "COLLAR");
    // A heading of 90 degrees turns forward from +z to +x, which shows that the rotation was read
    // as degrees in x, y, z order.
    EXPECT_NEAR(thing->GetTransform().Forward().x, 1.0f, 1e-5);
    // Prefab instances: relative references stay inside each instance; overrides apply to one.
    auto* switchA = s.FindPath("Lamp A/Switch")->GetComponent<Everything>();
    auto* switchB = s.FindPath("Lamp B/Switch")->GetComponent<Everything>();
    EXPECT_EQ(switchA->target.Get(), s.FindPath("Lamp A/Bulb"));
    EXPECT_EQ(switchB->target.Get(), s.FindPath("Lamp B/Bulb"));
    EXPECT_EQ(switchA->number, 2);
    EXPECT_EQ(switchB->number, 1);
    // The position written on a prefab instance goes to the root object of that instance.
    EXPECT_FLOAT_EQ(s.FindPath("Lamp A")->GetTransform().Position().x, 5.0f);

    int runtimeCalls = 0;
    // The listener captures a local by reference, so the event must not be invoked once this
    // test's scope has ended.
    e->onUse.AddListener([&] { ++runtimeCalls; });
    e->onUse.Invoke();
    // The journal also holds the hooks that ran during loading, so the entries are filtered by
    // "Note" before they are compared.
    EXPECT_THAT(Entries("Note"), ElementsAre("log:Note(6)"));
    EXPECT_FALSE(s.FindPath("Log")->ActiveSelf());
    EXPECT_EQ(runtimeCalls, 1);

    std::string dumped;
    // The result is asserted before the text is compared because the same string is reused for
    // several fields and could still hold an earlier one's text.
    ASSERT_TRUE(e->Type()->DumpField(*e, "steps", dumped));
    EXPECT_EQ(dumped, "[{count: 2, delay: 0.25}]");
    ASSERT_TRUE(e->Type()->DumpField(*e, "target", dumped));
    EXPECT_EQ(dumped, "Log");

    // An interface reference finds the implementing component, not the first one, and follows its life.
    auto* sign = s.FindPath("Board")->GetComponent<Sign>();
    // ITextLabel is the second base of Sign, so that part can lie at another address than the Sign
    // itself. The cast moves the pointer to the part the reference holds.
    ASSERT_EQ(e->label.Get(), static_cast<ITextLabel*>(sign));
    e->label->SetText("OPEN");
    EXPECT_EQ(sign->text, "OPEN");
    ASSERT_TRUE(e->Type()->DumpField(*e, "label", dumped));
    // A component reference is dumped as the object's path followed by the component type in
    // brackets, whereas a plain object reference is the path alone.
    EXPECT_EQ(dumped, "Board (Sign)");
    // A frame is run before the reference is read, so the destruction has been carried through by
    // then. The reference must then give null and not a pointer to the dead Sign.
    SceneObject::Destroy(s.FindPath("Board"));
    w.Frames(1);
    EXPECT_EQ(e->label.Get(), nullptr);

    // Run-time state is dumped like a field but marked apart.
    e->uses = 3;
    ASSERT_TRUE(e->Type()->DumpField(*e, "uses", dumped));
    EXPECT_EQ(dumped, "3");
    EXPECT_TRUE(e->Type()->FindField("uses")->state);
    EXPECT_FALSE(e->Type()->FindField("number")->state);
}

// Each broken scene yields one clear error naming the file, the object and the field. A value of
// the wrong kind refuses the scene; a name of something absent loads the rest.
TEST(SceneData, BrokenContentGivesNamedErrors) {
    constexpr bool kRefused = true, kLoads = false;
    struct Case {
        const char* object;
        const char* expected;
        bool refused;
    };
    // The kind of the JSON value decides between the outcomes. "number": "7" is a string where a
    // whole number belongs and refuses the scene, while a mask that lists the unknown layer "Sky"
    // has the right kind and loads. A mask given as a bare string is the wrong kind again.
    const Case cases[] = {
        {R"({"name": "X", "components": [{"type": "Nope"}]})", "X: unknown component type \"Nope\"", kLoads},
        {R"({"name": "X", "components": [{"type": "Everything", "number": "7"}]})",
         "X: Everything.number: expected a whole number, found \"7\"", kRefused},
        {R"({"name": "X", "components": [{"type": "Everything", "numbr": 7}]})", "X: Everything.numbr: no such field",
         kLoads},
        {R"({"name": "X", "components": [{"type": "Everything", "target": "Missing/Path"}]})",
         "X: Everything.target: no object at path \"Missing/Path\"", kLoads},
        {R"({"name": "X", "components": [{"type": "Everything", "recorder": "Keep"}]})",
         "X: Everything.recorder: object \"Keep\" has no Recorder", kLoads},
        {R"({"name": "X", "components": [{"type": "Everything", "offset": [1, 2]}]})",
         "X: Everything.offset: expected a 3D vector", kRefused},
        {R"({"name": "X", "components": [{"type": "Everything", "tint": "#GG0000"}]})", "expected a colour", kRefused},
        {R"({"name": "X", "components": [{"type": "Everything", "onUse": [{"target": "Keep", "component": "Recorder", "operation": "Note"}]}]})",
         "X: Everything.onUse: object \"Keep\" has no Recorder", kLoads},
        {R"({"name": "X", "components": [{"type": "Everything", "onUse": [{"target": "X", "component": "Everything", "operation": "Fly"}]}]})",
         "Everything has no operation \"Fly\"", kLoads},
        {R"({"name": "X", "components": [{"type": "Everything", "label": "Keep"}]})",
         "X: Everything.label: object \"Keep\" has no ITextLabel", kLoads},
        {R"({"name": "X", "components": [{"type": "Everything", "uses": 2}]})",
         "X: Everything.uses: run-time state, not settable from scene data", kRefused},
        {R"({"name": "X", "components": [{"type": "Everything", "mask": ["Interact", "Sky"]}]})",
         "X: Everything.mask: no layer named \"Sky\"", kLoads},
        {R"({"name": "X", "components": [{"type": "Everything", "mask": "Interact"}]})",
         "X: Everything.mask: expected a list of layer names, or the mask as a number", kRefused},
        {R"({"name": "X", "layer": "Sky"})", "X: layer: expected a layer name or 0 to 31", kLoads},
        {R"({"prefab": "Ghost", "name": "X"})", "X: no prefab named \"Ghost\"", kLoads},
        {R"({"name": "X", "colour": 1})", "X: unknown object property \"colour\"", kLoads},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // A fresh world for each case, because the check for a null active scene after a refusal
        // would fail if an earlier case had left its scene loaded.
        DataWorld w;
        // Keep has no components on purpose. It is the object that lacks a Recorder or an
        // ITextLabel in the reference cases, and finding it afterwards shows that the rest of the
        // scene was loaded.
        w.AddScene("S", std::string(R"({"name": "S", "objects": [{"name": "Keep"}, )") + c.object + "]}");
        std::vector<std::string> errors = w.provider.Check("S");
        // Exactly one error is required, so a single mistake must not set off follow-up messages.
        // The conditional keeps the failure text from indexing an empty list.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
        EXPECT_THAT(errors[0], HasSubstr("S.json: "));
        EXPECT_THAT(errors[0], HasSubstr(c.expected));
        // Each load reports the error once: the first one, which also checks the data before
        // anything goes live, as much as a later one.
        int reported = 0;
        // Adds 1 for a log line that contains the expected text and 0 otherwise. The sink refers
        // to a local of this loop pass, so it has to be removed before the pass ends.
        int sink = Log::AddSink(
            [&](LogLevel, std::string_view line) { reported += line.find(c.expected) != std::string_view::npos; });
        EXPECT_EQ(w.runtime.LoadSceneNow("S"), !c.refused);
        EXPECT_EQ(reported, 1);
        if (c.refused) {
            EXPECT_EQ(w.runtime.ActiveScene(), nullptr);  // nothing half-built replaces what runs
        } else {
            EXPECT_NE(w.runtime.ActiveScene()->FindPath("Keep"), nullptr);
            // The same scene is loaded again on top of the running one; the counter is not reset,
            // so one more report makes 2.
            EXPECT_TRUE(w.runtime.LoadSceneNow("S"));
            EXPECT_EQ(reported, 2);
        }
        Log::RemoveSink(sink);
    }
}

// A component whose described bases lie two levels down, the first of them after another base
// class (so not at the start of the object): fields and operations a base describes must reach
// that base's own part of the object.
struct Ballast {
    virtual ~Ballast() = default;
    // No Describe mentions these values. The test reads weight[2] back as 3 after loading, which
    // would reveal a field write that landed there instead of in the Charged part.
    double weight[3] = {1, 2, 3};
};
class Charged : public Component {
public:
    int power = 0;
    std::string last;
    static void Describe(Fields<Charged>& f) {
        f.Field("power", &Charged::power);
        f.Operation("Boost", &Charged::Boost);
        f.Operation("Name", &Charged::Name);
    }
    // Adds instead of assigning, so the result depends on the loaded field too: 4 from the scene
    // plus 3 from the wired call gives 7.
    void Boost(int by) { power += by; }
    void Name(const std::string& value) { last = value; }
};
class Lantern : public Ballast, public Charged {
public:
    float level = 0;
    static void Describe(Fields<Lantern>& f) {
        // Brings in the fields and operations of Charged, which Lantern's own Describe would
        // otherwise leave out. Ballast describes nothing, so it is not listed.
        f.Inherit<Charged>();
        f.Field("level", &Lantern::level);
    }
};
class Beacon : public Lantern {
public:
    bool lit = false;
    static void Describe(Fields<Beacon>& f) {
        // Only the direct base is named; power, Boost and Name arrive through Lantern's own
        // Inherit, two levels up.
        f.Inherit<Lantern>();
        f.Field("lit", &Beacon::lit);
        // An operation without a parameter; the call wired to it in the scene has no "arg".
        f.Operation("Light", &Beacon::Light);
    }
    void Light() { lit = true; }
};

TEST(SceneData, FieldsAndOperationsOfBasesReachTheirPartOfTheObject) {
    DataWorld w;
    // Only the concrete type that the scene names is registered. Lantern and Charged take part as
    // bases and need no registration of their own.
    ComponentRegistry::Register<Beacon>("Beacon");
    w.AddScene("S", R"({"name": "S", "objects": [
      {"name": "B", "components": [{"type": "Beacon", "power": 4, "level": 0.5, "lit": false}]},
      {"name": "Switch", "components": [{"type": "Everything", "onUse": [
        {"target": "B", "component": "Beacon", "operation": "Boost", "arg": 3},
        {"target": "B", "component": "Beacon", "operation": "Name", "arg": "north"},
        {"target": "B", "component": "Beacon", "operation": "Light"}]}]}]})");
    EXPECT_THAT(w.provider.Check("S"), ::testing::IsEmpty());
    ASSERT_TRUE(w.runtime.LoadSceneNow("S"));
    Scene& s = *w.runtime.ActiveScene();
    auto* beacon = s.FindPath("B")->GetComponent<Beacon>();
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->power, 4);
    EXPECT_FLOAT_EQ(beacon->level, 0.5f);
    EXPECT_EQ(beacon->weight[2], 3);  // untouched by what the fields wrote

    s.FindPath("Switch")->GetComponent<Everything>()->onUse.Invoke();
    EXPECT_EQ(beacon->power, 7);
    EXPECT_EQ(beacon->last, "north");
    EXPECT_TRUE(beacon->lit);
    std::string dumped;
    // The dump is asked of Beacon's type for a field that Charged describes, so reading has to
    // find the base's part of the object just as writing did.
    ASSERT_TRUE(beacon->Type()->DumpField(*beacon, "power", dumped));
    EXPECT_EQ(dumped, "7");
    ASSERT_TRUE(beacon->Type()->DumpField(*beacon, "level", dumped));
    EXPECT_EQ(dumped, "0.5");
}

// Messages name an interface by its class's own name, whatever namespace holds it; a name that
// is not a plain class (a template) comes back whole rather than cut wrong.
TEST(SceneData, InterfacesAreNamedByTheirClassName) {
    EXPECT_EQ(detail::InterfaceName(typeid(ITextLabel)), "ITextLabel");
    EXPECT_EQ(detail::InterfaceName(typeid(Sign)), "Sign");  // inside an unnamed namespace
    EXPECT_EQ(detail::InterfaceName(typeid(GlobalProbe)), "GlobalProbe");
    // The text of typeid names differs between compilers, so the expected value is taken from
    // name() rather than spelled out.
    EXPECT_EQ(detail::InterfaceName(typeid(std::vector<int>)), typeid(std::vector<int>).name());
}

// Stand-ins under the interface's type names: the loader knows interface nodes by them.
struct Canvas : Component {
    static void Describe(Fields<Canvas>&) {}
};
struct RectTransform : Component {
    // Sets both axes to 100, which differs from the [300, 40] in the scene, so a rectangle with
    // default values cannot be mistaken for the written one.
    Vec2 sizeDelta{100};
    static void Describe(Fields<RectTransform>& f) { f.Field("sizeDelta", &RectTransform::sizeDelta); }
};

TEST(SceneData, InterfaceNodesRelativePathsAndDuplicateNames) {
    DataWorld w;
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<RectTransform>("RectTransform");
    w.AddScene("S", R"({"name": "S", "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "Everything", "target": "./Label", "onUse": [
           {"target": ".", "component": "SceneObject", "operation": "SetActive", "arg": false}]}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [300, 40]}]},
                      {"name": "Marker", "layer": "Default"}]}]},
      {"name": "World", "children": [{"name": "Lamp"}, {"name": "Lamp"}]}]})");
    std::vector<std::string> warnings;
    // Warnings are collected in a separate list: repeated names do not count as errors and do not
    // stop the scene from loading.
    EXPECT_THAT(w.provider.Check("S", &warnings), ::testing::IsEmpty());
    EXPECT_THAT(warnings, ElementsAre("S.json: World/Lamp: another object of the same parent is named \"Lamp\"; "
                                      "a path finds only the first"));
    ASSERT_TRUE(w.runtime.LoadSceneNow("S"));
    Scene& s = *w.runtime.ActiveScene();
    SceneObject* panel = s.FindPath("Canvas/Panel");
    SceneObject* label = s.FindPath("Canvas/Panel/Label");
    // Under a canvas: the interface layer and exactly one rectangle, the written one if any.
    EXPECT_EQ(s.FindPath("Canvas")->Layer(), Layers::kUI);
    EXPECT_EQ(panel->Layer(), Layers::kUI);
    // Marker names its own layer, and that choice wins over the interface layer its parent has.
    EXPECT_EQ(s.FindPath("Canvas/Panel/Marker")->Layer(), Layers::kDefault);
    // The canvas object itself gets no rectangle; only the objects below it do.
    EXPECT_EQ(s.FindPath("Canvas")->GetComponent<RectTransform>(), nullptr);
    // Panel writes no RectTransform, so its one was added by the loader. Label writes its own and
    // must not receive a second.
    EXPECT_EQ(panel->GetComponents<RectTransform>().size(), 1u);
    ASSERT_EQ(label->GetComponents<RectTransform>().size(), 1u);
    EXPECT_EQ(label->GetComponent<RectTransform>()->sizeDelta, (Vec2{300, 40}));
    EXPECT_EQ(s.FindPath("World/Lamp")->Layer(), Layers::kDefault);
    EXPECT_EQ(s.FindPath("World/Lamp")->GetComponent<RectTransform>(), nullptr);
    // "./" and "." start at the object holding the reference, outside prefabs too.
    auto* e = panel->GetComponent<Everything>();
    EXPECT_EQ(e->target.Get(), label);
    // The wired target is ".", which is Panel, so the panel switches itself off.
    e->onUse.Invoke();
    EXPECT_FALSE(panel->ActiveSelf());
}

// One parameter names a keypad key's digit for its name, its label and its wired call; an
// indexed override reaches the second component of a type.
TEST(SceneData, PrefabParametersAndIndexedOverrides) {
    DataWorld w;
    // The "parameters" object both declares the allowed names and gives their defaults. A value
    // that is just "$count" takes the parameter with its kind, so 4 stays a number, while
    // "${count}" inside longer text is inserted as characters.
    w.provider.AddPrefab("Key", R"({"name": "Key ${digit}", "parameters": {"digit": "0", "count": 1},
        "components": [{"type": "Recorder", "label": "first"}, {"type": "Recorder", "label": "second"}],
        "children": [{"name": "Label", "components": [{"type": "Everything", "text": "$digit", "number": "$count",
          "words": ["key ${digit} of ${count}"],
          "onUse": [{"target": "Log", "component": "Recorder", "operation": "Note", "arg": "$digit"}]}]}]})",
                         "Key.json");
    // The first instance passes digit 6 and becomes "Key 6"; the second passes nothing and becomes
    // "Key 0". In the overrides "." means the instance's root, and the index counts components of
    // that type from zero, so Recorder[1] is the one labelled "second".
    w.AddScene("S", R"({"name": "S", "objects": [
      {"name": "Log", "components": [{"type": "Recorder", "label": "log"}]},
      {"prefab": "Key", "parameters": {"digit": "6", "count": 4},
       "overrides": {".": {"components": {"Recorder[1]": {"label": "changed"}}}}},
      {"prefab": "Key"}]})");
    EXPECT_THAT(w.provider.Check("S"), ::testing::IsEmpty());
    ASSERT_TRUE(w.runtime.LoadSceneNow("S"));
    Scene& s = *w.runtime.ActiveScene();
    SceneObject* six = s.FindPath("Key 6");
    ASSERT_NE(six, nullptr);
    auto* label = six->FindChild("Label")->GetComponent<Everything>();
    EXPECT_EQ(label->text, "6");
    EXPECT_EQ(label->number, 4);  // a parameter keeps its kind
    EXPECT_THAT(label->words, ElementsAre("key 6 of 4"));
    Journal().clear();
    label->onUse.Invoke();
    EXPECT_THAT(Entries("Note"), ElementsAre("log:Note(6)"));
    auto recorders = six->GetComponents<Recorder>();
    ASSERT_EQ(recorders.size(), 2u);
    EXPECT_EQ(recorders[0]->label, "first");
    EXPECT_EQ(recorders[1]->label, "changed");
    EXPECT_EQ(s.FindPath("Key 0/Label")->GetComponent<Everything>()->text, "0");  // the default

    struct Case {
        const char* instance;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"prefab": "Key", "parameters": {"digt": "1"}})", "S.json: Key: prefab \"Key\" has no parameter \"digt\""},
        {R"({"prefab": "Key", "overrides": {".": {"components": {"Recorder[2]": {}}}}})",
         "components: no Recorder[2] to change (the object has 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instance);
        DataWorld bad;
        // This prefab has exactly two Recorders, so the valid indices are 0 and 1 and Recorder[2]
        // is the first one out of range.
        bad.provider.AddPrefab("Key", R"({"name": "Key", "parameters": {"digit": "0"},
            "components": [{"type": "Recorder"}, {"type": "Recorder"}]})",
                               "Key.json");
        bad.AddScene("S", std::string(R"({"name": "S", "objects": [)") + c.instance + "]}");
        // ElementsAre with one matcher also demands that there is no second error.
        EXPECT_THAT(bad.provider.Check("S"), ElementsAre(HasSubstr(c.expected)));
    }
}

// Wraps inner in depth objects, each the only child of the one before. Every wrapper adds two JSON
// levels, an object and a list: 110 wrappers make about 220 levels, which stays under the parser's
// limit of 256 and so reaches the limit of 100 nested objects. With 20000 the parser's limit is
// met first.
std::string Nested(int depth, const std::string& inner) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
    s += inner;
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// The packed data carries scenes and prefabs as CBOR (the same document in binary form): read
// from it, a scene is the one its text makes.
std::string Cbor(const std::string& text) {
    // The text must be valid, since parse is told to throw on a syntax error. Comments are skipped
    // here and do not reach the binary form.
    std::vector<uint8_t> bytes = Json::to_cbor(Json::parse(text, nullptr, true, /*ignore_comments=*/true));
    // The string serves as a byte container. CBOR may contain zero bytes, so its length has to
    // travel with it and it must not pass through a C string.
    return {bytes.begin(), bytes.end()};
}

TEST(SceneData, ScenesAndPrefabsInBinaryFormLoadAsTheirText) {
    const std::string prefab = R"({"name": "Key", "parameters": {"digit": "0", "n": 0},
        "components": [{"type": "Everything", "text": "Key ${digit}", "number": "$n"}]})";
    const std::string scene = R"({"name": "S", "objects": [  // a comment, dropped in binary form
        {"name": "Log"},
        {"prefab": "Key", "name": "Key 6", "parameters": {"digit": "6", "n": 6}},
        {"name": "Thing", "components": [{"type": "Everything", "amount": 0.25, "offset": [0, 1.5, -2],
          "target": "Log", "mask": ["Interact"], "words": ["é", "b"]}]}]})";
    // Both passes make the same checks on the same content. Neither AddPrefab nor AddScene is told
    // which form it gets, so the provider has to tell them apart from the data.
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "CBOR" : "text");
        DataWorld w;
        w.provider.AddPrefab("Key", binary ? Cbor(prefab) : prefab, "Key");
        w.AddScene("S", binary ? Cbor(scene) : scene);
        ASSERT_TRUE(w.runtime.LoadSceneNow("S"));
        auto* key = SceneObject::Find("Key 6")->GetComponent<Everything>();
        EXPECT_EQ(key->text, "Key 6");
        EXPECT_EQ(key->number, 6);
        auto* thing = SceneObject::Find("Thing")->GetComponent<Everything>();
        // Exact comparison is fine here because 0.25, 1.5 and -2 have exact binary
        // representations, so neither the text nor the CBOR route may change them.
        EXPECT_EQ(thing->amount, 0.25f);
        EXPECT_EQ(thing->offset, (Vec3{0, 1.5f, -2}));
        EXPECT_EQ(thing->target.Get(), SceneObject::Find("Log"));
        EXPECT_EQ(thing->mask.bits, 1u << Layers::kInteract);
        EXPECT_EQ(thing->words, (std::vector<std::string>{"é", "b"}));
    }
}

// Hostile or mangled files: a named error, the scene refused, and the program goes on.
TEST(SceneData, MalformedFilesAreRefusedWithANamedErrorNeverACrash) {
    struct Case {
        // An owned string, because some cases are built at run time and CBOR can contain zero
        // bytes. The byte literals in the table contain none, so their conversion from a C string
        // keeps them whole.
        std::string text;
        const char* expected;
    };
    // The brackets are never closed, yet the expected message is the depth limit and not a syntax
    // error, so the depth has to be judged before the end of the text is reached.
    const std::string deepJson(100000, '[');
    // The expected texts also fix how an object is identified when its name is unusable: a name of
    // 7 appears as "7", and an entry that is not an object at all appears as "Object".
    const Case cases[] = {
        {R"({"name": "S", "objects": [)", "S.json: not valid JSON: syntax error"},
        {"", "S.json: not valid JSON"},
        {"[]", "S.json: a scene must be a JSON object"},
        {R"({"name": "S"})", "S.json: a scene needs an \"objects\" list"},
        {R"({"name": 5, "objects": []})", "S.json: name: expected the scene's name as a string, found 5"},
        {R"({"objects": [1]})", "S.json: Object: an object must be a JSON object, found 1"},
        {R"({"objects": [{"name": 7}]})", "S.json: 7: name: expected a string, found 7"},
        {R"({"objects": [{"name": "A", "children": [{"name": ["x"]}]}]})", "name: expected a string, found [\"x\"]"},
        {R"({"objects": [{"name": "A", "components": 3}]})", "S.json: A: \"components\" must be a list"},
        {R"({"objects": [{"name": "A", "components": [{"type": 4}]}]})",
         "A: a component needs a \"type\", found {\"type\":4}"},
        {R"({"objects": [{"name": "A", "children": {"name": "B"}}]})", "A: \"children\" must be a list"},
        {R"({"objects": [{"name": "A", "layer": 99}]})", "A: layer: expected a layer name or 0 to 31, found 99"},
        {R"({"objects": [{"name": "A", "overrides": {}}]})", "A: \"overrides\" belongs to a prefab instance"},
        {R"({"objects": [{"prefab": 3, "name": "A"}]})", "A: prefab: expected a prefab name, found 3"},
        {R"({"objects": [{"prefab": "Lamp", "name": "A", "overrides": []}]})", "A: \"overrides\" must be an object"},
        {R"({"objects": [{"prefab": "Lamp", "name": "A", "overrides": {"Bulb": 1}}]})",
         "override for \"Bulb\": expected an object of changes"},
        {R"({"objects": [{"prefab": "Lamp", "name": "A", "overrides": {"Bulb": {"children": 2}}}]})",
         "A/Bulb: \"children\" must be a list"},
        {R"({"objects": [{"prefab": "Lamp", "name": "A", "components": {"Recorder": 2}}]})",
         "A: components: \"Recorder\" must map fields to values"},
        {R"({"objects": [{"prefab": "Lamp", "name": "A", "overrides": {"Bulb": {"components": {"Recorder[x]": {}}}}}]})",
         "is not a type, or a type and an index"},
        {R"({"objects": [)" + Nested(110, R"({"name": "Leaf"})") + "]}", "objects nest deeper than 100 levels"},
        {R"({"objects": [)" + Nested(20000, "") + "]}", "S.json: not valid JSON: nested deeper than 256 levels"},
        {deepJson, "S.json: not valid JSON: nested deeper than 256 levels"},
        // The binary form: cut short, claiming more entries than it has bytes, or well formed
        // but of the wrong shape.
        {Cbor(R"({"name": "S", "objects": [{"name": "A"}]})").substr(0, 12), "S.json: not valid JSON: syntax error"},
        {"\xBB\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "S.json: not valid JSON: a list or object of"},
        {"\xA1\x67objects\x9B\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "S.json: not valid JSON: a list or object of"},
        {Cbor(R"({"objects": [1]})"), "S.json: Object: an object must be a JSON object, found 1"},
    };
    for (const Case& c : cases) {
        // Only the first 160 characters go into the trace, as the deeply nested cases run to
        // 100000 characters and more.
        SCOPED_TRACE(c.text.substr(0, 160));
        DataWorld w;
        // Registered for every case, so that the instances with faulty overrides fail on the
        // override and not on an unknown prefab.
        w.provider.AddPrefab(
            "Lamp", R"({"name": "Lamp", "children": [{"name": "Bulb", "components": [{"type": "Recorder"}]}]})",
            "Lamp.json");
        w.AddScene("S", c.text);
        std::vector<std::string> errors = w.provider.Check("S");
        ASSERT_FALSE(errors.empty());
        // Contains accepts further messages beside the expected one, since a mangled file may give
        // rise to several.
        EXPECT_THAT(errors, ::testing::Contains(HasSubstr(c.expected)));
        // The load has to report failure by its return value, and in this fresh world a refused
        // scene leaves no active scene behind.
        EXPECT_FALSE(w.runtime.LoadSceneNow("S"));
        EXPECT_EQ(w.runtime.ActiveScene(), nullptr);
    }
}

}  // namespace
}  // namespace kv::test
