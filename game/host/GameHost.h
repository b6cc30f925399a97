// GameHost puts the engine and the game together: it registers every component class and asset
// loader, owns the runtime and its systems in frame order, loads the game's content (from the
// packed data container, or from the source folders for tools), and starts the first scene.
// The web entry point, kvplay, scenecheck and the scene tests all start the game through it.
#pragma once

#include "engine/assets/DataContainer.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kv {
class AudioSystem;
class PhysicsSystem;
class RenderSystem;
class UiSystem;
}  // namespace kv

namespace kv::game {

// Reads one asset file's bytes into the catalog. Returns false with a reason on bad content.
using AssetLoader =
    std::function<bool(const std::string& name, std::span<const uint8_t> bytes, AssetCatalog&, std::string* error)>;

struct ContentReport {
    int scenes = 0;
    int prefabs = 0;
    int assets = 0;
    std::vector<std::string> errors;  // one line each: "path: reason"
};

class GameHost {
public:
    // `platform` may be null (tools); it must outlive the host. A new host starts a run: every
    // process-wide fact goes back to its start (game/ProcessState.h), so seed Random after it.
    explicit GameHost(Platform* platform);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    Runtime& GetRuntime() { return *runtime_; }
    JsonSceneProvider& Provider() { return provider_; }
    AssetCatalog& Catalog() { return AssetCatalog::Global(); }

    // When materials are read: with the rest of the content, or at their first use (the first
    // catalog lookup that misses, or LoadDeferredContent), so that a first scene drawing none of
    // them does not wait for them.
    enum class MaterialTiming { WithContent, OnFirstUse };

    // The packed data container (the bytes of kvpc.data after the gzip layer).
    ContentReport LoadContainer(std::span<const uint8_t> bytes);
    // The same, taking the bytes over rather than copying them (the web start hands over its copy).
    ContentReport LoadContainer(std::vector<uint8_t>&& bytes, MaterialTiming materials = MaterialTiming::WithContent);
    // Reads what LoadContainer left for first use, now (nothing if it left nothing). Errors are
    // logged and reported as LoadContainer reports its own.
    ContentReport LoadDeferredContent();
    // Source folders: Assets/ (Scenes/, Prefabs/, Scenes/BuildList.json) and the generated art folder
    // with its manifest.txt.
    ContentReport LoadDirectories(const std::string& assetsDir, const std::string& artDir);

    // One asset file by its path in the data ("audio/DoorOpen.wav"): picks the loader by folder.
    bool LoadAsset(const std::string& path, std::span<const uint8_t> bytes, std::string* error);
    // Scene and prefab text by path ("scenes/01 MAIN MENU.json", "prefabs/Lamp.json", "buildlist.json").
    bool LoadSceneFile(const std::string& path, std::string text, std::string* error);

    // Loads the build list's scene by index (default 0) or by name, immediately.
    bool StartScene(int index = 0);
    bool StartScene(const std::string& name);

    PhysicsSystem& Physics() { return *physics_; }
    UiSystem& Ui() { return *ui_; }
    AudioSystem& Audio() { return *audio_; }
    RenderSystem& Render() { return *render_; }

    // Folder prefix ("audio/") to loader; later registrations replace earlier ones.
    static void RegisterAssetLoader(const std::string& folder, AssetLoader loader);

private:
    ContentReport LoadParsedContainer(std::optional<DataContainer> container, const std::string& error,
                                      MaterialTiming materials);
    void RegisterEverything();
    void CreateSystems();
    template <class T>
    T* AddSystem() {
        auto system = std::make_unique<T>();
        T* raw = system.get();
        runtime_->AddSystem(raw);
        systems_.push_back(std::move(system));
        return raw;
    }

    std::unique_ptr<Runtime> runtime_;
    JsonSceneProvider provider_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    PhysicsSystem* physics_ = nullptr;
    UiSystem* ui_ = nullptr;
    AudioSystem* audio_ = nullptr;
    RenderSystem* render_ = nullptr;
    // Materials left for their first use: file name and bytes.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> deferredMaterials_;
};

}  // namespace kv::game
