// The WebAssembly entry point: the browser platform, the engine, and the first scene.
//
// Start-up, in order: WebGL2 context on "#game-canvas" -> runtime and systems -> shaders (before
// the first frame) -> content from the data container "/kvpc.data" (written by the page's loader
// before main runs) -> the first scene of the build list -> Module.onEngineStarted() -> frames.
// Until the game's scenes are packed, the content step adds the demo scene (StartContent).
#include "engine/assets/DataContainer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/web/WebAudioContext.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/WorldText.h"
#include "src/web/DemoScene.h"

#include <emscripten/emscripten.h>

#include <fstream>
#include <iterator>
#include <optional>

// clang-format off
EM_JS(void, kv_web_report_abort, (const char* message), {
    if (Module.onAbort) Module.onAbort(UTF8ToString(message));
});

EM_JS(void, kv_web_engine_started, (), {
    if (Module.onEngineStarted) Module.onEngineStarted();
});
// clang-format on

namespace {

constexpr const char* kDataFile = "/kvpc.data";

struct Engine {
    kv::WebPlatform platform;
    kv::Runtime runtime{&platform};
    kv::RenderSystem renderer;
    kv::JsonSceneProvider scenes{&kv::AssetCatalog::Global()};
    std::optional<kv::DataContainer> data;
};

// Reports a start failure to the page: the loader's onAbort shows it; the loading picture stays.
void Fail(const std::string& message) {
    kv::Log::Error(message);
    kv_web_report_abort(message.c_str());
}

std::optional<kv::DataContainer> ReadDataContainer() {
    std::ifstream in(kDataFile, std::ios::binary);
    if (!in) {
        kv::Log::Warning(std::string("[Engine] ") + kDataFile + " is missing; starting without game data");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    auto container = kv::DataContainer::Parse(std::move(bytes), &error);
    if (!container) kv::Log::Error(std::string("[Engine] ") + kDataFile + ": " + error);
    return container;
}

// Fills the catalog and the scene provider and sets the build list. This is the step the game's
// content loader replaces: container -> assets and scenes -> SetBuildList(the scenes in order).
void StartContent(Engine& engine) {
    kv::AddDemoScene(kv::AssetCatalog::Global(), engine.scenes, engine.data ? &*engine.data : nullptr);
    engine.runtime.SetBuildList({kv::kDemoSceneName});
}

}  // namespace

int main() {
    static Engine* engine = new Engine();  // lives as long as the page: frames run after main returns
    std::string error;
    if (!engine->platform.Init("#game-canvas", &error)) {
        Fail("[Engine] " + error);
        return 1;
    }
    engine->platform.Attach(engine->runtime);
    kv::RegisterRenderComponents();
    kv::RegisterTextComponents();
    // Systems run in the order added; the renderer goes last so that it draws what the others
    // recorded this frame (the interface's 2D list).
    engine->runtime.AddSystem(&engine->renderer);
    if (!engine->renderer.InitGraphics(&error)) {
        Fail("[Engine] " + error);
        return 1;
    }

    engine->data = ReadDataContainer();
    engine->runtime.SetSceneProvider(&engine->scenes);
    StartContent(*engine);
    const auto& buildList = engine->runtime.BuildList();
    if (buildList.empty() || !engine->runtime.LoadSceneNow(buildList.front())) {
        Fail("[Engine] the first scene cannot be loaded");
        return 1;
    }
    kv_web_engine_started();

    engine->platform.Run([](double dt) {
        static bool first = true;
        if (first) kv::web::EnsureAudioContext();
        first = false;
        engine->runtime.Tick(dt);
    });
    return 0;
}
