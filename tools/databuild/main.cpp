// kvdata: gathers the game's content into the inner files of the data container.
//   kvdata OUTDIR ASSETS_DIR ART_MANIFEST
// Writes into OUTDIR:
//   data.bundle                  a container of "buildlist.json", "scenes/*.cbor", "prefabs/*.cbor"
//                                (the scene and prefab files in CBOR form),
//                                "materials/*.json", "text/*.txt" (Assets/Art/*.txt)
//                                and every generated picture, mesh and font ("textures/x.png"...)
//   sharedassetsN.resource       containers of the streamed media (audio clips), N in 0 1 2 3 4 6
//   RuntimeInitializeOnLoads.json  the registration steps the engine runs before the first scene
//   ScriptingAssemblies.json     the code module and every component type it registers
//   code.metadata                one line per component type: its fields and operations
//   default-resources            a container of the fallback font
#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"
#include "tools/pack/DataContainerWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteContainer(const kv::DataContainerWriter& writer, const fs::path& path) {
    std::string error;
    auto bytes = writer.Write(&error);
    if (!bytes) {
        std::cerr << "kvdata: " << path << ": " << error << '\n';
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    return static_cast<bool>(out);
}

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: kvdata OUTDIR ASSETS_DIR ART_MANIFEST\n";
        return 2;
    }
    fs::path outDir = argv[1], assets = argv[2], manifest = argv[3];
    fs::create_directories(outDir);
    std::string error;
    bool ok = true;
    auto add = [&](kv::DataContainerWriter& w, const std::string& name, std::vector<uint8_t> bytes) {
        if (!w.Add(name, std::move(bytes), &error)) {
            std::cerr << "kvdata: " << name << ": " << error << '\n';
            ok = false;
        }
    };

    kv::DataContainerWriter bundle;
    std::vector<uint8_t> bytes;
    if (ReadFile(assets / "Scenes" / "BuildList.json", bytes)) add(bundle, "buildlist.json", bytes);
    else {
        std::cerr << "kvdata: " << (assets / "Scenes" / "BuildList.json") << " is missing\n";
        ok = false;
    }
    for (const char* folder : {"Scenes", "Prefabs", "Materials"}) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(assets / folder, ec))
            if (e.path().extension() == ".json" && e.path().filename() != "BuildList.json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        std::string prefix = folder == std::string("Scenes")    ? "scenes/"
                             : folder == std::string("Prefabs") ? "prefabs/"
                                                                : "materials/";
        for (auto& f : files) {
            if (!ReadFile(f, bytes)) {
                std::cerr << "kvdata: cannot read " << f << '\n';
                ok = false;
                continue;
            }
            if (prefix == "materials/") {
                add(bundle, prefix + f.filename().string(), bytes);
                continue;
            }
            // Scenes and prefabs go in as CBOR (the same document in binary form, comments
            // dropped): the engine reads it in a fraction of the text's time, and a file that is
            // not valid JSON stops the build here.
            auto document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false,
                                                  /*ignore_comments=*/true);
            if (document.is_discarded()) {
                std::cerr << "kvdata: " << f << ": not valid JSON\n";
                ok = false;
                continue;
            }
            add(bundle, prefix + f.stem().string() + ".cbor", nlohmann::json::to_cbor(document));
        }
    }

    // Text files of the content ("text/maze.txt": the maze layout that the maze and its papers share).
    {
        std::vector<fs::path> files;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(assets / "Art", ec))
            if (e.path().extension() == ".txt") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            if (ReadFile(f, bytes)) add(bundle, "text/" + f.filename().string(), bytes);
            else {
                std::cerr << "kvdata: cannot read " << f << '\n';
                ok = false;
            }
        }
    }

    // Generated art: audio goes to the streamed-media files, the rest into the bundle.
    const int kShared[] = {0, 1, 2, 3, 4, 6};
    std::map<int, kv::DataContainerWriter> shared;
    for (int n : kShared) shared[n];
    kv::DataContainerWriter defaults;
    std::ifstream list(manifest);
    std::string line;
    int audioIndex = 0;
    fs::path artDir = manifest.parent_path();
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind, name, path;
        std::getline(fields, kind, '\t');
        std::getline(fields, name, '\t');
        std::getline(fields, path, '\t');
        if (kind == "icon" || kind == "page" || kind == "contact") continue;
        if (!ReadFile(artDir / path, bytes)) {
            std::cerr << "kvdata: cannot read " << (artDir / path) << '\n';
            ok = false;
            continue;
        }
        if (path.rfind("audio/", 0) == 0) add(shared[kShared[audioIndex++ % 6]], path, bytes);
        else add(bundle, path, bytes);
        if (path == "fonts/Interface.ttf") add(defaults, path, bytes);
    }

    kv::game::RegisterGameComponents();
    std::string types = "{\"names\": [\"kvpc.wasm\"], \"types\": [";
    std::string metadata = "# kvpc code metadata 1: type, fields, operations\n";
    bool first = true;
    for (const kv::ComponentType* t : kv::ComponentRegistry::All()) {
        types += (first ? "" : ", ") + JsonString(t->name);
        first = false;
        metadata += t->name + "\tfields:";
        for (auto& f : t->fields) metadata += " " + f.name;
        metadata += "\toperations:";
        for (auto& o : t->operations) metadata += " " + o.name;
        metadata += "\n";
    }
    types += "]}\n";

    ok = WriteContainer(bundle, outDir / "data.bundle") && ok;
    for (auto& [n, w] : shared)
        ok = WriteContainer(w, outDir / ("sharedassets" + std::to_string(n) + ".resource")) && ok;
    ok = WriteContainer(defaults, outDir / "default-resources") && ok;
    ok = WriteText(outDir / "ScriptingAssemblies.json", types) && ok;
    ok = WriteText(outDir / "code.metadata", metadata) && ok;
    ok = WriteText(outDir / "RuntimeInitializeOnLoads.json",
                   "{\"steps\": [\"RegisterEngineComponents\", \"RegisterGameComponents\", \"LoadContent\", "
                   "\"StartScene0\"]}\n") &&
         ok;
    return ok ? 0 : 1;
}
