// scenecheck: builds every scene of the game aside (no component runs) and lists every broken
// reference, unknown component or field, bad value and missing asset, one line each, as
// "file: object path: Type.field: reason". Exits 1 if anything is wrong.
// Usage: scenecheck [--assets DIR] [--art DIR]
#include "engine/core/Log.h"
#include "game/host/GameHost.h"

#include <iostream>
#include <set>
#include <string>

int main(int argc, char** argv) {
    std::string assets = KV_SOURCE_ASSETS_DIR, art = KV_ART_DIR_DEFAULT;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) assets = argv[++i];
        else if (arg == "--art" && i + 1 < argc) art = argv[++i];
        else {
            std::cerr << "usage: scenecheck [--assets DIR] [--art DIR]\n";
            return 2;
        }
    }
    std::vector<std::string> problems;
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
    for (const std::string& name : known)
        for (const std::string& error : host.Provider().Check(name)) problems.push_back(error);

    for (const std::string& p : problems) std::cout << p << '\n';
    std::cout << "scenecheck: " << known.size() << " scenes, " << report.prefabs << " prefabs, " << report.assets
              << " assets, " << problems.size() << " problems\n";
    return problems.empty() ? 0 : 1;
}
