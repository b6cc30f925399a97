/*
 * Sets up the engine for the game and feeds it content, from a packed container or from loose
 * directories. Both routes meet in LoadSceneFile, which hands scene and prefab text to provider_,
 * and LoadAsset, which picks a loader by folder and fills the global catalog. Failures are
 * collected in a ContentReport and logged while loading goes on with the next item. Materials come
 * after the textures they name, or wait as bytes until a catalog lookup misses. StartScene by
 * index needs a build list loaded first.
 */
#include "game/host/GameHost.h"

#include "engine/assets/DataContainer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Font.h"
#include "engine/text/WorldText.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineSystem.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "game/GameRegistry.h"
#include "game/ProcessState.h"
#include "game/level/TextAsset.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kv::game {
namespace {

// A function-local static, so the table exists from its first use on and is shared by all hosts in
// the process.
std::map<std::string, AssetLoader>& Loaders() {
    static std::map<std::string, AssetLoader> loaders;
    return loaders;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first: with a suffix longer than s the unsigned subtraction would wrap
    // around.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "scenes/01 MAIN MENU.json" -> "01 MAIN MENU"
std::string Stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts at the last dot, so "wall.v2.png" becomes "wall.v2"; a name without a dot is kept
    // whole.
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    // False means the file could not be opened; an empty file succeeds and leaves out empty.
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

GameHost::GameHost(Platform* platform)
    : runtime_(std::make_unique<Runtime>(platform)), provider_(&AssetCatalog::Global()) {
    ResetProcessState();
    RegisterEverything();
    runtime_->SetSceneProvider(&provider_);
    CreateSystems();
}

GameHost::~GameHost() {
    // The callback is installed just while deferredMaterials_ holds something, so this test tells
    // whether there is one to withdraw.
    if (!deferredMaterials_.empty()) Catalog().LoadOnFirstMiss(nullptr);  // it would call this host
    // The runtime tears the scenes down while the systems still exist.
    runtime_.reset();
    systems_.clear();
}

void GameHost::RegisterAssetLoader(const std::string& folder, AssetLoader loader) {
    // The key keeps its trailing slash, as LoadAsset looks it up that way. Registering a folder
    // again replaces its loader.
    Loaders()[folder] = std::move(loader);
}

void GameHost::RegisterEverything() {
    RegisterAllComponents();
    // Components are registered for each host, but the loaders and built-in meshes live in
    // process-wide tables and are added once.
    static bool loadersRegistered = false;
    if (loadersRegistered) return;
    loadersRegistered = true;
    RegisterBuiltinMeshes(AssetCatalog::Global());
    RegisterAssetLoader("textures/", [](const std::string& n, std::span<const uint8_t> b, AssetCatalog& c,
                                        std::string* e) { return LoadTexture(n, b, c, e); });
    RegisterAssetLoader("sprites/", LoadSprite);
    RegisterAssetLoader("materials/", LoadMaterial);
    RegisterAssetLoader("fonts/", LoadFont);
    RegisterAssetLoader("audio/", LoadAudioClip);
    RegisterAssetLoader("timelines/", LoadTimelineAsset);
    RegisterAssetLoader("text/", LoadTextAsset);
}

void GameHost::CreateSystems() {
    // Frame order: triggers, then pointer events before Update; timelines and sound after it;
    // the interface records its quads before the renderer draws the frame.
    physics_ = AddSystem<PhysicsSystem>();
    ui_ = AddSystem<UiSystem>();
    AddSystem<TimelineSystem>();
    audio_ = AddSystem<AudioSystem>();
    render_ = AddSystem<RenderSystem>();
}

bool GameHost::LoadAsset(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    // The first folder picks the loader and the stem names the asset: "textures/a/wall.png" goes
    // to the "textures/" loader as "wall". Inner folders and the extension are dropped, so files
    // of one kind need distinct stems. A path without a slash gives an empty folder and normally
    // ends in the error below.
    size_t slash = path.find('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    auto it = Loaders().find(folder);
    if (it == Loaders().end()) {
        if (error) *error = "no loader for files under \"" + folder + "\"";
        return false;
    }
    return it->second(Stem(path), bytes, AssetCatalog::Global(), error);
}

bool GameHost::LoadSceneFile(const std::string& path, std::string text, std::string* error) {
    if (path == "buildlist.json" || EndsWith(path, "/BuildList.json")) {
        // Parses with exceptions off and comments allowed. Malformed text gives a discarded value,
        // which is not an array and so takes the same error path.
        nlohmann::json list = nlohmann::json::parse(text, nullptr, false, true);
        if (!list.is_array()) {
            if (error) *error = "the build list must be a list of scene names";
            return false;
        }
        std::vector<std::string> names;
        // Entries that are not strings are dropped, which moves later build indices down: ["A", 3,
        // "B"] gives A index 0 and B index 1.
        for (auto& n : list)
            if (n.is_string()) names.push_back(n.get<std::string>());
        runtime_->SetBuildList(std::move(names));
        return true;
    }
    // Searching backwards from position 0 can match nowhere but the start, so this is a prefix
    // test. The text is not parsed here; true means it was handed to the provider.
    if (path.rfind("scenes/", 0) == 0 || path.rfind("Scenes/", 0) == 0) {
        provider_.AddScene(Stem(path), std::move(text), path);
        return true;
    }
    if (path.rfind("prefabs/", 0) == 0 || path.rfind("Prefabs/", 0) == 0) {
        provider_.AddPrefab(Stem(path), std::move(text), path);
        return true;
    }
    if (error) *error = "not a scene, prefab or build list";
    return false;
}

namespace {
// Materials name their textures, which may come later in the container: they load last.
struct PendingMaterial {
    std::string name;
    // A view, not a copy: the container that holds these bytes must stay alive until LoadMaterials
    // has run.
    std::span<const uint8_t> bytes;
};

// Declared ahead because LoadOne and LoadEntries call each other for nested containers.
void LoadEntries(GameHost& host, const DataContainer& container, ContentReport& report, int depth,
                 std::vector<PendingMaterial>& materials, std::vector<std::unique_ptr<DataContainer>>& keep);

// Sorts one container entry by its name. The order of the tests matters: containers are opened
// before any folder is considered, and "buildlist.json" is caught before the rule that drops names
// without a slash.
void LoadOne(GameHost& host, const std::string& name, std::span<const uint8_t> bytes, ContentReport& report, int depth,
             std::vector<PendingMaterial>& materials, std::vector<std::unique_ptr<DataContainer>>& keep) {
    std::string error;
    if (EndsWith(name, ".bundle") || EndsWith(name, ".resource") || name == "Resources/default resources") {
        // The outer container's entries have depth 0, so three levels of nested containers are
        // opened and a fourth is passed over without an error.
        if (depth > 2) return;
        // A view: the outer container outlives the whole load, and the pending materials' bytes
        // stay in it.
        auto inner = DataContainer::View(bytes, &error);
        if (!inner) {
            report.errors.push_back(name + ": " + error);
            return;
        }
        // Held by pointer because the recursion below can add to keep while this container is
        // still being walked. Growing the vector moves the pointers, and the container itself
        // stays where it is.
        keep.push_back(std::make_unique<DataContainer>(std::move(*inner)));
        LoadEntries(host, *keep.back(), report, depth + 1, materials, keep);
        return;
    }
    if (name.rfind("materials/", 0) == 0) {
        // Not counted yet; LoadMaterials adds it to the report as an asset or an error.
        materials.push_back({name, bytes});
        return;
    }
    if (name == "buildlist.json" || name.rfind("scenes/", 0) == 0 || name.rfind("prefabs/", 0) == 0) {
        bool scene = name.rfind("scenes/", 0) == 0;
        std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (host.LoadSceneFile(name, std::move(text), &error)) {
            // The build list loads like the others but counts as neither a scene nor a prefab.
            if (scene) ++report.scenes;
            else if (name != "buildlist.json") ++report.prefabs;
        } else {
            report.errors.push_back(name + ": " + error);
        }
        return;
    }
    if (name.find('/') == std::string::npos) return;  // boot.config and the other top-level notes
    if (host.LoadAsset(name, bytes, &error)) ++report.assets;
    else report.errors.push_back(name + ": " + error);
}

void LoadEntries(GameHost& host, const DataContainer& container, ContentReport& report, int depth,
                 std::vector<PendingMaterial>& materials, std::vector<std::unique_ptr<DataContainer>>& keep) {
    for (const DataEntry& e : container.Entries())
        LoadOne(host, e.name, container.Bytes(e), report, depth, materials, keep);
}

void LoadMaterials(GameHost& host, const std::vector<PendingMaterial>& materials, ContentReport& report) {
    // A material that fails leaves its message in the report and the rest are still tried.
    for (const PendingMaterial& m : materials) {
        std::string error;
        if (host.LoadAsset(m.name, m.bytes, &error)) ++report.assets;
        else report.errors.push_back(m.name + ": " + error);
    }
}
}  // namespace

ContentReport GameHost::LoadContainer(std::span<const uint8_t> bytes) {
    // Passed on by reference, so the message View writes is there when LoadParsedContainer reads
    // it, whichever argument is evaluated first.
    std::string error;
    // Every asset copies what it keeps, so the caller's bytes need no copy of their own.
    return LoadParsedContainer(DataContainer::View(bytes, &error), error, MaterialTiming::WithContent);
}

ContentReport GameHost::LoadContainer(std::vector<uint8_t>&& bytes, MaterialTiming materials) {
    std::string error;
    // The container takes over the caller's bytes and is released when the load returns, which is
    // why deferred materials need copies.
    return LoadParsedContainer(DataContainer::Parse(std::move(bytes), &error), error, materials);
}

// Takes the container by value, so it outlives the views in materials and nested. An empty
// optional becomes one error in the report.
ContentReport GameHost::LoadParsedContainer(std::optional<DataContainer> container, const std::string& error,
                                            MaterialTiming timing) {
    ContentReport report;
    if (!container) {
        report.errors.push_back("data container: " + error);
    } else {
        std::vector<PendingMaterial> materials;
        std::vector<std::unique_ptr<DataContainer>> nested;  // the pending materials' bytes live here
        LoadEntries(*this, *container, report, 0, materials, nested);
        // By now nested containers have been walked too, so a material can name a texture from any
        // of them.
        if (timing == MaterialTiming::WithContent) {
            LoadMaterials(*this, materials, report);
        } else if (!materials.empty()) {
            // Kept as bytes (the container goes away); the catalog reads them at the first lookup
            // that misses, which a scene using any material makes before it is built.
            for (const PendingMaterial& m : materials)
                deferredMaterials_.emplace_back(m.name,
                                                std::vector<uint8_t>(m.bytes.data(), m.bytes.data() + m.bytes.size()));
            // Materials of a later container join the same list. The report made inside the
            // callback is dropped, so those errors are seen in the log alone.
            Catalog().LoadOnFirstMiss([this] { LoadDeferredContent(); });
        }
    }
    for (auto& e : report.errors) Log::Error(e);
    return report;
}

ContentReport GameHost::LoadDeferredContent() {
    ContentReport report;
    if (deferredMaterials_.empty()) return report;
    // The list is taken out and the callback withdrawn before anything loads. A material's own
    // lookup may miss, and with the callback still in place that would start this load again from
    // inside itself.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> materials = std::move(deferredMaterials_);
    deferredMaterials_.clear();
    Catalog().LoadOnFirstMiss(nullptr);
    std::vector<PendingMaterial> pending;
    // These entries view the bytes in the local materials list, which lives until the function
    // returns.
    for (const auto& [name, bytes] : materials) pending.push_back({name, bytes});
    LoadMaterials(*this, pending, report);
    for (auto& e : report.errors) Log::Error(e);
    return report;
}

ContentReport GameHost::LoadDirectories(const std::string& assetsDir, const std::string& artDir) {
    namespace fs = std::filesystem;
    ContentReport report;
    std::error_code ec;
    // The files of one content folder with the given extension, in name order.
    auto filesIn = [&](const std::string& sub, const std::string& extension) {
        std::vector<fs::path> files;
        // With the error code a missing folder gives an empty range, so it counts as having no
        // files and is not reported.
        for (auto& entry : fs::directory_iterator(fs::path(assetsDir) / sub, ec))
            if (entry.path().extension() == extension) files.push_back(entry.path());
        // Directory order is unspecified; sorting makes the load order and the order of errors
        // repeatable.
        std::sort(files.begin(), files.end());
        return files;
    };
    auto loadTexts = [&](const std::string& sub, const std::string& prefix, int& counter) {
        for (auto& file : filesIn(sub, ".json")) {
            std::vector<uint8_t> bytes;
            std::string error;
            std::string name = file.filename().string();
            // BuildList.json sits among the scenes, so it is renamed to the path LoadSceneFile
            // knows and left out of the counter.
            std::string path = name == "BuildList.json" ? "buildlist.json" : prefix + name;
            if (!ReadFile(file, bytes)) {
                report.errors.push_back(file.string() + ": cannot read");
                continue;
            }
            if (LoadSceneFile(path, std::string(bytes.begin(), bytes.end()), &error)) {
                if (path != "buildlist.json") ++counter;
            } else {
                report.errors.push_back(file.string() + ": " + error);
            }
        }
    };
    loadTexts("Scenes", "scenes/", report.scenes);
    // The runtime finds a scene by its file's name; a scene that calls itself by another file's
    // name is a copy that was never renamed, and the two would be taken for one.
    std::map<std::string, std::string> fileOfName;
    for (const std::string& name : provider_.SceneNames()) {
        const JsonSceneProvider::Source* source = provider_.FindScene(name);
        nlohmann::json doc = nlohmann::json::parse(source->text, nullptr, false, true);
        // A scene that does not parse, or has no string name, goes by its file's stem here, so
        // this check does not report broken JSON.
        const std::string declared =
            doc.is_object() && doc.contains("name") && doc["name"].is_string() ? doc["name"].get<std::string>() : name;
        // emplace keeps the first file for a name. If A.json and B.json both declare "Hall", the
        // second insert fails and the error names both files; both scenes stay loaded.
        auto [first, fresh] = fileOfName.emplace(declared, source->file);
        if (!fresh)
            report.errors.push_back(source->file + ": name: the scene name \"" + declared + "\" is also the name of " +
                                    first->second);
    }
    loadTexts("Prefabs", "prefabs/", report.prefabs);

    std::ifstream manifest(fs::path(artDir) / "manifest.txt");
    std::string line;
    // Each line holds kind, name and path separated by tabs. The asset's own name comes from the
    // path's stem, and the path's first folder chooses its loader. A missing manifest skips the
    // loop without an error.
    while (manifest && std::getline(manifest, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind, name, path;
        std::getline(fields, kind, '\t');
        std::getline(fields, name, '\t');
        std::getline(fields, path, '\t');
        if (kind == "icon" || kind == "page" || kind == "contact") continue;  // the shell's, not the game's
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadFile(fs::path(artDir) / path, bytes)) {
            report.errors.push_back(path + ": cannot read");
            continue;
        }
        if (LoadAsset(path, bytes, &error)) ++report.assets;
        else report.errors.push_back(path + ": " + error);
    }
    auto loadAssets = [&](const std::string& sub, const std::string& extension, const std::string& prefix) {
        for (auto& file : filesIn(sub, extension)) {
            std::vector<uint8_t> bytes;
            std::string error;
            if (!ReadFile(file, bytes)) report.errors.push_back(file.string() + ": cannot read");
            else if (LoadAsset(prefix + file.filename().string(), bytes, &error)) ++report.assets;
            else report.errors.push_back(file.string() + ": " + error);
        }
    };
    // Text files of the content (the maze layout), by their stem: Art/maze.txt is "maze".
    loadAssets("Art", ".txt", "text/");
    // Materials last: they name the textures loaded above.
    loadAssets("Materials", ".json", "materials/");
    for (auto& e : report.errors) Log::Error(e);
    return report;
}

bool GameHost::StartScene(int index) {
    const auto& list = runtime_->BuildList();
    // Checked before the cast to size_t, where a negative index would turn into a huge one. With
    // no build list loaded, each index fails here.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::Error("GameHost: no scene at build index " + std::to_string(index));
        return false;
    }
    return runtime_->LoadSceneNow(list[static_cast<size_t>(index)]);
}

// Bypasses the build list's index check; the runtime decides whether the name can be loaded.
bool GameHost::StartScene(const std::string& name) { return runtime_->LoadSceneNow(name); }

}  // namespace kv::game
