/*
 * Builds a headless game runtime for tests, either around a game host or from a chosen set of
 * systems, and journals the lines it logs and the clips it starts. Core owns the parts, and the
 * fixture's public references are bound to them, so Core has to exist before the references and
 * before Observe attaches the log sink and the clip listener. Tests then tick frames, reach
 * objects by path and query the journals. Destruction detaches the sink, takes Core down and
 * resets the process state last.
 */
#include "tests/support/GameFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/timeline/TimelineSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/GameRegistry.h"
#include "game/ProcessState.h"
#include "game/player/IInteractable.h"
#include "game/player/SimpleFirstPersonController.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace kv::test {

// A file that cannot be opened leaves the text empty and so fails the same check. The check is not
// fatal: the caller still receives the empty string and goes on.
std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << path;
    return text.str();
}

std::string ReadFixture(const std::string& folder, const std::string& name) {
    return ReadTextFile(folder + "/" + name);
}

// What makes the runtime: the host, or a bare runtime with its own catalog, provider and systems.
struct GameFixture::Core {
    std::unique_ptr<game::GameHost> host;
    std::unique_ptr<AssetCatalog> catalog;
    std::unique_ptr<JsonSceneProvider> provider;
    std::unique_ptr<Runtime> runtime;
    // AddSystem is given bare pointers, so ownership stays in this list and the systems have to
    // outlive the runtime.
    std::vector<std::unique_ptr<EngineSystem>> systems;
    UiSystem* ui = nullptr;

    Runtime& TheRuntime() { return host ? host->GetRuntime() : *runtime; }
    // Without a host and without an own catalog this falls back to the global one, the same
    // catalog that Make then hands to the provider.
    AssetCatalog& TheCatalog() { return host ? host->Catalog() : catalog ? *catalog : AssetCatalog::Global(); }
    JsonSceneProvider& TheProvider() { return host ? host->Provider() : *provider; }

    static std::unique_ptr<Core> Make(Platform* platform) {
        auto core = std::make_unique<Core>();
        core->host = std::make_unique<game::GameHost>(platform);
        core->ui = &core->host->Ui();
        return core;
    }
    static std::unique_ptr<Core> Make(Platform* platform, const Bare& systems) {
        game::ResetProcessState();
        game::RegisterAllComponents();
        auto core = std::make_unique<Core>();
        if (systems.ownCatalog) core->catalog = std::make_unique<AssetCatalog>();
        core->provider =
            std::make_unique<JsonSceneProvider>(systems.ownCatalog ? core->catalog.get() : &AssetCatalog::Global());
        core->runtime = std::make_unique<Runtime>(platform);
        // The pointer is registered before the move empties `system`. The order of the calls to
        // add is the order in which the runtime receives the systems.
        auto add = [&](std::unique_ptr<EngineSystem> system) {
            core->runtime->AddSystem(system.get());
            core->systems.push_back(std::move(system));
        };
        if (systems.physics) add(std::make_unique<PhysicsSystem>());
        if (systems.ui) {
            auto ui = std::make_unique<UiSystem>();
            // Taken before the move, because the list keeps the system only as an EngineSystem.
            core->ui = ui.get();
            add(std::move(ui));
        }
        if (systems.audio) add(std::make_unique<AudioSystem>());
        if (systems.timelines) add(std::make_unique<TimelineSystem>());
        core->runtime->SetSceneProvider(core->provider.get());
        return core;
    }
    ~Core() {
        // The scenes are torn down while the systems still exist.
        runtime.reset();
        // With a host, runtime and systems are already empty; on a bare runtime, host is null. The
        // provider and the catalog go after this body, the provider first because it was given a
        // pointer to the catalog.
        systems.clear();
        host.reset();
    }
};

GameFixture::GameFixture(Host)
    : core_(Core::Make(&platform)),
      runtime(core_->TheRuntime()),
      catalog(core_->TheCatalog()),
      provider(core_->TheProvider()),
      host(core_->host.get()),
      ui(core_->ui) {
    Observe();
}

GameFixture::GameFixture(Bare systems)
    : core_(Core::Make(&platform, systems)),
      runtime(core_->TheRuntime()),
      catalog(core_->TheCatalog()),
      provider(core_->TheProvider()),
      host(nullptr),
      ui(core_->ui) {
    Observe();
}

GameFixture::~GameFixture() {
    // The sink writes to logLines through `this`, so it is detached first; lines logged during the
    // teardown are not journalled.
    Log::RemoveSink(logSink_);
    core_.reset();
    game::ResetProcessState();
}

void GameFixture::Observe() {
    logSink_ = Log::AddSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
    AudioSystem::SetClipStartedListener([this](const AudioSource* source, const AudioClip& clip) {
        Sound s;
        s.clip = clip.Name();
        // A sound played at a point has no source, so its names become "(point)" and its pitch 1.
        s.object = source ? source->Name() : "(point)";
        s.path = source ? source->Object().Path() : "(point)";
        s.pitch = source ? source->pitch : 1.0f;
        s.time = Time::GameTime();
        s.frame = frame;
        sounds.push_back(s);
        // The reference points into `sounds` and may dangle once another clip is journalled, so a
        // handler that keeps the sound has to copy it.
        if (onSound) onSound(sounds.back());
    });
}

void GameFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Counted before the tick, so a clip started during the first tick carries frame 1 and one
        // started before any tick carries 0.
        ++frame;
        runtime.Tick(kFrame);
    }
}

// 0.5 seconds gives 30 frames, 0.02 gives 1.2 and so 1, and 0.005 gives none.
void GameFixture::Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

// The active scene is searched first, so its object wins when a survivor has the same path. Null
// means neither has it.
SceneObject* GameFixture::Find(const std::string& path) const {
    if (Scene* scene = runtime.ActiveScene())
        if (SceneObject* o = scene->FindPath(path)) return o;
    return runtime.Survivors().FindPath(path);
}

bool GameFixture::Active(const std::string& path) const {
    SceneObject* o = Find(path);
    return o && o->ActiveInHierarchy();
}

bool GameFixture::ActiveSelf(const std::string& path) const {
    SceneObject* o = Find(path);
    return o && o->ActiveSelf();
}

void GameFixture::Use(const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    for (auto& c : o->Components())
        if (auto* usable = dynamic_cast<game::IInteractable*>(c.get())) {
            // Only the first usable component is called. Returning at once also keeps the loop
            // from going on over a component list that Interact may have changed.
            usable->Interact();
            return;
        }
    FAIL() << path << " has nothing usable";
}

bool GameFixture::Click(const std::string& path) {
    // This text remains only when there is no UiSystem, since ClickPath is then not called.
    std::string error = "no interface system";
    bool ok = ui && ui->ClickPath(path, &error);
    EXPECT_TRUE(ok) << error;
    return ok;
}

void GameFixture::Teleport(Vec3 position) {
    Find("Player")->GetTransform().SetPosition(position);
    Physics::SyncTransforms();
}

// Needs a "Player" with the controller in the scene, and a floor at y 0. For x 2, z 5 and distance
// 1.5 the body goes to (2, 1.03, 3.5); turning by the negated pitch then levels the view.
void GameFixture::StandBefore(float x, float z, float distance) {
    SceneObject* player = Find("Player");
    player->GetTransform().SetRotation(kIdentity);
    Teleport({x, kRest, z - distance});
    auto* controller = player->GetComponent<game::SimpleFirstPersonController>();
    controller->ApplyLook(0, -controller->CameraPitch());
}

bool GameFixture::Logged(const std::string& line) const {
    return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
}

int GameFixture::LogCount(const std::string& line) const {
    return static_cast<int>(std::count(logLines.begin(), logLines.end(), line));
}

int GameFixture::Count(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.clip == clip; }));
}

}  // namespace kv::test
