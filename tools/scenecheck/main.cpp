// scenecheck: builds every scene of the game aside (no component runs) and lists every broken
// reference, unknown component or field, bad value and missing asset, one line each, as
// "file: object path: Type.field: reason" (the first 200, then a count of the rest). Exits 1 if
// anything is wrong. Warnings (two objects of one parent with the same name) are listed too but
// do not fail the check.
// `--components` prints instead every registered component type with its fields, state and
// operations as JSON, and the components each needs on its own object: the scene author's
// reference, taken from each class's Describe.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/host/GameHost.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>

namespace {

constexpr size_t kMaxListed = 200;  // problems, and warnings, listed before the rest are counted

constexpr const char* kUsage =
    "usage: scenecheck [--assets DIR] [--art DIR]\n"
    "       scenecheck --components\n"
    "Builds every scene aside and lists each problem as \"file: object path: Type.field: reason\";\n"
    "exits 1 if there is any. --components prints every component type's fields, state and\n"
    "operations as JSON.\n"
    "  --assets DIR   the scene, prefab and build-list folder (default: the source tree's Assets)\n"
    "  --art DIR      the generated art folder\n"
    "  --help         this text\n";

const char* ArgumentName(kv::ArgKind kind) {
    switch (kind) {
        case kv::ArgKind::None: return nullptr;
        case kv::ArgKind::Int: return "int";
        case kv::ArgKind::Float: return "float";
        case kv::ArgKind::Bool: return "bool";
        case kv::ArgKind::String: return "string";
        case kv::ArgKind::Object: return "object";
    }
    return nullptr;
}

// Every registered type, fields in declaration order with their defaults as a fresh instance has them.
nlohmann::ordered_json Components() {
    using Json = nlohmann::ordered_json;
    Json types = Json::array();
    for (const kv::ComponentType* type : kv::ComponentRegistry::All()) {
        std::unique_ptr<kv::Component> instance = type->create();
        const void* self = type->constSelf(instance.get());
        Json fields = Json::array(), state = Json::array(), operations = Json::array();
        for (const kv::FieldInfo& f : type->fields) {
            Json entry = {{"name", f.name}, {"type", f.typeName ? f.typeName() : "?"}};
            Json value = Json::parse(f.JsonText(self), nullptr, /*allow_exceptions=*/false);
            entry["default"] = value.is_discarded() ? Json() : value;
            (f.state ? state : fields).push_back(std::move(entry));
        }
        for (const kv::OperationInfo& op : type->operations) {
            const char* argument = ArgumentName(op.arg);
            operations.push_back({{"name", op.name}, {"argument", argument ? Json(argument) : Json()}});
        }
        Json needs = Json::array();
        for (const kv::SiblingRequirement& needed : type->requirements) needs.push_back(needed.typeName());
        types.push_back({{"type", type->name},
                         {"fields", fields},
                         {"state", state},
                         {"operations", operations},
                         {"requires", needs}});
    }
    return types;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = KV_SOURCE_ASSETS_DIR, art = KV_ART_DIR_DEFAULT;
    bool components = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) assets = argv[++i];
        else if (arg == "--art" && i + 1 < argc) art = argv[++i];
        else if (arg == "--components") components = true;
        else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "scenecheck: unknown or incomplete option " << arg << "\n" << kUsage;
            return 2;
        }
    }
    if (components) {
        kv::game::GameHost host(nullptr);  // registers every component type
        std::cout << Components().dump(2) << '\n';
        return 0;
    }
    std::vector<std::string> problems, warnings;
    int sink = kv::Log::AddSink([&](kv::LogLevel level, std::string_view text) {
        if (level >= kv::LogLevel::Error) problems.emplace_back(text);
    });
    kv::game::GameHost host(nullptr);
    auto report = host.LoadDirectories(assets, art);
    kv::Log::RemoveSink(sink);

    std::set<std::string> known;
    for (const std::string& name : host.Provider().SceneNames()) known.insert(name);
    const auto& buildList = host.GetRuntime().BuildList();
    if (buildList.empty()) problems.push_back(assets + "/Scenes/BuildList.json: missing or empty build list");
    for (const std::string& name : buildList)
        if (!known.count(name)) problems.push_back("BuildList.json: no scene file for \"" + name + "\"");
    for (const std::string& name : known) {
        std::vector<std::string> sceneWarnings;
        for (const std::string& error : host.Provider().Check(name, &sceneWarnings)) problems.push_back(error);
        for (std::string& w : sceneWarnings) warnings.push_back(std::move(w));
    }

    // Bounded: a scene of a million broken objects lists the first ones and counts the rest.
    auto list = [](const std::vector<std::string>& lines, const char* prefix, const char* kind) {
        const size_t shown = std::min(lines.size(), kMaxListed);
        for (size_t i = 0; i < shown; ++i) std::cout << prefix << lines[i] << '\n';
        if (lines.size() > shown) std::cout << prefix << "... and " << lines.size() - shown << " more " << kind << '\n';
    };
    list(problems, "", "problems");
    list(warnings, "warning: ", "warnings");
    std::cout << "scenecheck: " << known.size() << " scenes, " << report.prefabs << " prefabs, " << report.assets
              << " assets, " << problems.size() << " problems, " << warnings.size() << " warnings\n";
    return problems.empty() ? 0 : 1;
}
