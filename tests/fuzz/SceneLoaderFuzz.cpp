// libFuzzer target: scene data never crashes the loader. The input is a data container (when it
// parses as one: its "scenes/" and "prefabs/" entries are read, nested containers one level down)
// or else one scene's text, used with a few fixed prefabs. Every scene is checked, then loaded
// and run for a frame; bad data may only produce errors and a refused scene. The maze reader
// (game/level/MazeLayout, the scenes' "maze" text) reads the same input, and a container's
// "text/" entries: a layout it accepts stays inside its bounds.
#include "engine/assets/DataContainer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/text/ITextLabel.h"
#include "game/level/MazeLayout.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace kv {
namespace {

// Element type of Probe::steps, so that scene text can take the loader through a list of structs
// and not only lists of plain values.
struct Step {
    int count = 0;
    std::string text;
    static void Describe(Fields<Step>& f) {
        f.Field("count", &Step::count);
        f.Field("text", &Step::text);
    }
};

// Implements ITextLabel, the interface Probe::label refers to, so a scene that holds a Sign gives
// that reference something to resolve to.
class Sign : public Component, public ITextLabel {
public:
    std::string text;
    Color color{1};
    static void Describe(Fields<Sign>& f) { f.Field("text", &Sign::text); }
    void SetText(std::string value) override { text = std::move(value); }
    const std::string& GetText() const override { return text; }
    void SetColor(Color value) override { color = value; }
    Color GetColor() const override { return color; }
};

// Every kind of field and operation the loader reads, under names the game's scenes use too.
class Probe : public Component {
public:
    bool flag = false;
    int number = 0;
    float amount = 0;
    std::string text;
    Vec3 offset{0};
    Color tint{1};
    Quat turn{kIdentity};
    ObjectRef target;
    Ref<Probe> other;
    Ref<ITextLabel> label;
    PrefabRef spawn;
    LayerMask mask;
    std::vector<Step> steps;
    std::vector<float> values;
    Event onUse;
    FloatEvent onValue;
    int uses = 0;

    static void Describe(Fields<Probe>& f) {
        f.Field("flag", &Probe::flag);
        f.Field("number", &Probe::number);
        f.Field("amount", &Probe::amount);
        f.Field("text", &Probe::text);
        f.Field("offset", &Probe::offset);
        f.Field("tint", &Probe::tint);
        f.Field("turn", &Probe::turn);
        f.Field("target", &Probe::target);
        f.Field("other", &Probe::other);
        f.Field("label", &Probe::label);
        f.Field("spawn", &Probe::spawn);
        f.Field("mask", &Probe::mask);
        f.Field("steps", &Probe::steps);
        f.Field("values", &Probe::values);
        f.Field("onUse", &Probe::onUse);
        f.Field("onValue", &Probe::onValue);
        // Declared as state, apart from the fields above: Use() counts it up while the scene runs.
        f.State("uses", &Probe::uses);
        // The three operations take no argument, a string and a float, so event entries in the
        // input can be tried against each kind.
        f.Operation("Use", &Probe::Use);
        f.Operation("Say", &Probe::Say);
        f.Operation("Set", &Probe::Set);
    }
    void Use() { ++uses; }
    void Say(const std::string& s) { text = s; }
    void Set(float v) { amount = v; }
    // Invoking the event here makes the calls wired in the scene text run, not just parse. None of
    // the operations above invokes an event in turn, so a Probe wired to itself does not recurse.
    void Start() override { onUse.Invoke(); }
};

struct Plain : Component {
    static void Describe(Fields<Plain>&) {}
};
// Registered as "Canvas", the type name the Panel prefab below uses.
struct CanvasStandIn : Component {
    static void Describe(Fields<CanvasStandIn>&) {}
};
struct RectStandIn : Component {
    Vec2 sizeDelta{100};
    static void Describe(Fields<RectStandIn>& f) { f.Field("sizeDelta", &RectStandIn::sizeDelta); }
};

// Key declares a parameter, digit, with the default "0" and uses it in its name, its text and an
// event argument. Panel nests Key with digit "1", so a scene that uses Panel brings in both
// nesting and substitution.
const char* const kPrefabs[][2] = {
    {"Key", R"({"name": "Key ${digit}", "parameters": {"digit": "0"},
        "components": [{"type": "Probe", "text": "$digit", "onUse": [{"target": ".", "component": "Probe", "operation": "Say", "arg": "$digit"}]},
                       {"type": "Plain"}],
        "children": [{"name": "Label", "components": [{"type": "Probe", "target": "./"}]}]})"},
    {"Panel", R"({"name": "Panel", "components": [{"type": "Canvas"}],
        "children": [{"prefab": "Key", "parameters": {"digit": "1"}}, {"name": "Frame"}]})"},
};

// libFuzzer calls the entry point many times in one process. The initializer of a function-local
// static runs once, so the types are not registered again and log sinks do not pile up.
void RegisterOnce() {
    static bool done = [] {
        ComponentRegistry::Register<Probe>("Probe");
        ComponentRegistry::Register<CanvasStandIn>("Canvas");
        ComponentRegistry::Register<RectStandIn>("RectTransform");
        ComponentRegistry::Register<Plain>("Plain");
        ComponentRegistry::Register<Sign>("Sign");
        Log::AddSink([](LogLevel, std::string_view) {});  // errors are expected: keep standard error quiet
        return true;
    }();
    (void)done;
}

std::string Text(std::span<const uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

void ReadMaze(const std::string& text) {
    using game::MazeLayout;
    auto maze = MazeLayout::Parse(text, nullptr);
    if (!maze) return;
    if (maze->Rows() > MazeLayout::kMaxRows || maze->Columns() > MazeLayout::kMaxColumns ||
        maze->Rows() * maze->Columns() > MazeLayout::kMaxCells)
        std::abort();
    int walls = 0;
    for (const auto& rect : maze->WallRects()) walls += rect.rows * rect.columns;
    int counted = 0;
    for (int r = 0; r < maze->Rows(); ++r)
        for (int c = 0; c < maze->Columns(); ++c) counted += maze->IsWall(r, c);
    if (walls != counted) std::abort();  // the wall rectangles cover the walls exactly once
}

void AddEntries(JsonSceneProvider& provider, const DataContainer& container, int depth) {
    for (const DataEntry& entry : container.Entries()) {
        std::span<const uint8_t> bytes = container.Bytes(entry);
        if (entry.name.rfind("scenes/", 0) == 0) provider.AddScene(entry.name.substr(7), Text(bytes), entry.name);
        else if (entry.name.rfind("prefabs/", 0) == 0)
            provider.AddPrefab(entry.name.substr(8), Text(bytes), entry.name);
        else if (entry.name.rfind("text/", 0) == 0) ReadMaze(Text(bytes));
        else if (depth == 0)
            if (auto inner = DataContainer::Parse(bytes, nullptr)) AddEntries(provider, *inner, depth + 1);
    }
}

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kv;
    RegisterOnce();
    JsonSceneProvider provider(nullptr);
    std::string error;
    auto container = DataContainer::Parse(std::span<const uint8_t>(data, size), &error);
    if (container) {
        AddEntries(provider, *container, 0);
    } else {
        for (const auto& [name, text] : kPrefabs) provider.AddPrefab(name, text, std::string(name) + ".json");
        const std::string text(reinterpret_cast<const char*>(data), size);
        ReadMaze(text);
        provider.AddScene("Fuzz", text, "Fuzz.json");
    }
    Runtime runtime;
    runtime.SetSceneProvider(&provider);
    for (const std::string& name : provider.SceneNames()) {
        std::vector<std::string> warnings;
        provider.Check(name, &warnings);
        if (runtime.LoadSceneNow(name)) runtime.Tick(1.0 / 60.0);
    }
    return 0;
}
