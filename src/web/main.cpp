// The WebAssembly entry point: the browser platform and the game, started through GameHost exactly
// as kvplay starts it (every module, every registered component, scenes and assets from the data
// container, the build list's scene 0 first).
//
// Start-up, in order: WebGL2 context on "#game-canvas" -> GameHost (runtime, systems, component
// registration) -> shaders (before the first frame) -> main returns; once the page's loader has
// the data container (often while the shaders compile) -> content from it -> scene 0 of the build
// list (or the start-scene override) -> Module.onEngineStarted() -> frames. Each stage leaves a
// performance mark "kvpc:STAGE".
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/host/GameHost.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/player/SimpleFirstPersonController.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// clang-format off
EM_JS(void, kv_web_report_abort, (const char* message), {
    if (Module.onAbort) Module.onAbort(UTF8ToString(message));
});

// Asks the page's loader for the data container (Module.kvData, a promise of its bytes): once it
// is there, its bytes are copied into the engine's memory (kvpc_data_buffer) and the start goes
// on (kvpc_data_ready). The promise is dropped after that, so the page keeps no copy.
EM_JS(void, kv_web_request_data, (), {
    var data = Module.kvData;
    Module.kvData = null;
    if (!data) {
        if (Module.onAbort) Module.onAbort("[Engine] the page gave no data container");
        return;
    }
    data.then(function(bytes) {
        var at = _kvpc_data_buffer(bytes.length);
        HEAPU8.set(bytes, at);
        _kvpc_data_ready();
    }, function() {});
});

// A start-up stage as a performance mark "kvpc:STAGE" (the start-up benchmark reads them).
EM_JS(void, kv_web_mark, (const char* stage), {
    if (globalThis.performance && performance.mark) performance.mark("kvpc:" + UTF8ToString(stage));
});

EM_JS(void, kv_web_engine_started, (), {
    if (Module.onEngineStarted) Module.onEngineStarted();
});

// A development number set on the page before the engine starts, `window[name]`; 0 when not set
// or not a number:
//   kvRenderScale      the 3D scene's drawing scale (the frame-rate benchmark compares scales)
//   kvLightsPerObject  the most lights that shade one object (see RenderSystem)
//   kvBrightness       the player's brightness at start, as the options slider would set it
//                      (screenshots of a room at several brightnesses)
EM_JS(double, kv_web_page_number, (const char* name), {
    const value = window[UTF8ToString(name)];
    return typeof value === "number" ? value : 0;
});

// The development view (colliders, triggers, the interaction ray, click rectangles) from the start:
// `window.kvDebugDraw = true`, or "#debugdraw" in the game page's address or in the page that
// frames it; F4 switches it later.
EM_JS(int, kv_web_debug_draw_requested, (), {
    if (window.kvDebugDraw === true) return 1;
    const asked = (hash) => (hash || "").slice(1).split("&").indexOf("debugdraw") >= 0;
    if (asked(window.location.hash)) return 1;
    try { return window.top !== window && asked(window.top.location.hash) ? 1 : 0; } catch (e) { return 0; }
});

// A development setting of the page, read once at start: `window[property]` (a string) set before
// the engine starts, else "#key=VALUE" in the game page's address or in the page that frames it
// (window tests and benchmarks start a scene other than the build list's first, or put the player
// somewhere). Writes the value into `buffer` (at most `size` bytes with its terminator) and returns
// its length in bytes; 0 when not set, -1 when it does not fit.
EM_JS(int, kv_web_page_setting, (const char* property, const char* key, char* buffer, int size), {
    const own = window[UTF8ToString(property)];
    let value = typeof own === "string" ? own : "";
    const pattern = new RegExp("^#(?:.*&)?" + UTF8ToString(key) + "=([^&]*)");
    const fromHash = (hash) => {
        const match = pattern.exec(hash || "");
        if (!match) return "";
        try { return decodeURIComponent(match[1]); } catch (e) { return ""; }
    };
    if (!value) value = fromHash(window.location.hash);
    if (!value && window.top !== window) {
        try { value = fromHash(window.top.location.hash); } catch (e) { value = ""; }
    }
    const length = lengthBytesUTF8(value);
    if (length >= size) return -1;
    stringToUTF8(value, buffer, size);
    return length;
});

// A renderer switch set on the page, `window[name]` (1: true, 0: false, -1: not set or not a
// boolean): `window.kvDepthPrepass = false` turns the depth pre-pass off, `window.kvPointsPerVertex
// = false` shades every point light per pixel.
EM_JS(int, kv_web_switch_override, (const char* name), {
    let value = window[UTF8ToString(name)];
    return typeof value === "boolean" ? (value ? 1 : 0) : -1;
});
// clang-format on

namespace {

// The 3D scene's share of the canvas resolution per axis (the interface keeps the full one): it
// follows the frame rate between these two, aiming at kTargetFps. The web view rasterizes in
// software here, so per-pixel work sets the frame rate; see the frame-rate benchmark
// (bench_window_fps) for the figures behind this choice. At 0.4 the dark, fogged scene looks as
// it does at 0.5 (the lamps' bulbs a little blockier) for about a sixth less of a frame's work.
// The target is about 0.75 of the 60 frames a second the web view itself presents at most (the
// governor holds within about 41 to 53): at 30 it spent every gain on sharpness and held the frame
// rate near half of what the view could show.
constexpr float kRenderScale = 0.75f;
constexpr float kMinRenderScale = 0.4f;
constexpr float kTargetFps = 45;
// Lights that shade one object at most (its strongest; RenderSystem): each costs about as much per
// pixel as the rest of its shading. Four looked the same as eight in the maze's corridors.
constexpr int kLightsPerObject = 4;
// Frames drawn before the audio context starts (it blocks the page for 0.1 to 0.25 s) and the
// clips go to the browser's decoder (it would work beside the first frames on the same two cores).
constexpr int kPreloadAudioAfterTicks = 3;
// The frame after which the view's mipmap path is built (see WarmMipmapPath).
constexpr int kWarmMipmapsAfterTicks = 4;
// The frame after which the content left for first use is read (about 50 ms in the first pass of
// the code, under the front page's overlay).
constexpr int kDeferredContentAfterTicks = 5;
// From the frame after that, one of the renderer's programs a frame is drawn once ahead of its
// first use (RenderSystem::WarmUp), still under the front page's text overlay.
constexpr int kWarmProgramsAfterTicks = kDeferredContentAfterTicks + 1;

struct Engine {
    kv::WebPlatform platform;
    std::unique_ptr<kv::game::GameHost> host;
    int frames = 0;
    int ticks = 0;
    bool warming = true;       // programs left for RenderSystem::WarmUp
    bool placePlayer = false;  // a start point from StartPoint, applied once the scene has run
    bool playerProbe = false;  // window.kvPlayerProbe: the player's place on the console
    float startAt[5] = {};     // x, y, z, yaw, pitch
};

Engine* gEngine = nullptr;   // lives as long as the page: frames run after main returns
std::vector<uint8_t> gData;  // the data container, from the loader until the content is loaded

// A page setting (kv_web_page_setting); nullopt when it is too long to be meant.
std::optional<std::string> PageSetting(const char* property, const char* key) {
    char value[512];
    const int length = kv_web_page_setting(property, key, value, sizeof value);
    if (length < 0) return std::nullopt;
    return std::string(value, static_cast<size_t>(length));
}

// Comma-separated parts of `text` ("" gives none).
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    for (size_t at = 0;;) {
        const size_t comma = text.find(',', at);
        parts.push_back(text.substr(at, comma - at));
        if (comma == std::string::npos) return parts;
        at = comma + 1;
    }
}

// `window.kvStartAt` or "#at=x,y,z[,yaw[,pitch]]" in the game page's or the front page's address
// (a development switch, read once at start) puts the player (the object tagged "Player", else the
// rendering camera's object) at a world point, facing `yaw` degrees about y and looking `pitch`
// degrees down. False, and `out` untouched, unless three to five finite numbers are given.
bool StartPoint(float (&out)[5]) {
    const std::vector<std::string> parts = SplitCommas(PageSetting("kvStartAt", "at").value_or(""));
    if (parts.size() < 3 || parts.size() > 5) return false;
    float values[5] = {};
    for (size_t i = 0; i < parts.size(); ++i) {
        char* end = nullptr;
        values[i] = std::strtof(parts[i].c_str(), &end);
        if (parts[i].empty() || *end != '\0' || !std::isfinite(values[i])) return false;
    }
    std::copy(std::begin(values), std::end(values), std::begin(out));
    return true;
}

// `window.kvLogTopics` or "#log=Topic,Topic" (a development switch, read once at start) narrows
// the console's log to those topics, "-" standing for untagged lines; warnings and errors always
// show.
void ApplyLogTopics() {
    std::vector<std::string> topics = SplitCommas(PageSetting("kvLogTopics", "log").value_or(""));
    for (std::string& topic : topics)
        if (topic == "-") topic.clear();
    if (!topics.empty()) kv::Log::ShowOnlyTopics(std::move(topics));
}

// `window.kvPlayerProbe = true` (a development switch, read once at start): twice a second, one
// console line "[player] X Y Z yaw YAW pitch PITCH" of the player's body and view, for window tests
// that must see where real input took the player.
void ReportPlayer() {
    kv::SceneObject* player = kv::SceneObject::FindWithTag("Player");
    if (!player) return;
    const kv::Vec3 at = player->GetTransform().Position();
    float pitch = 0;
    if (auto* controller = player->GetComponent<kv::game::SimpleFirstPersonController>())
        pitch = controller->CameraPitch();
    // Standard output is the page's console (the loader's print).
    std::printf("[player] %.3f %.3f %.3f yaw %.3f pitch %.3f\n", at.x, at.y, at.z,
                player->GetTransform().EulerAngles().y, pitch);
}

// Puts the player (or the rendering camera) at the start-point override.
void PlacePlayer(const Engine& engine) {
    kv::SceneObject* player = kv::SceneObject::FindWithTag("Player");
    if (!player) {
        kv::Camera* camera = kv::Camera::Rendering();
        player = camera ? &camera->Object() : nullptr;
    }
    if (!player) return;
    player->GetTransform().SetPosition(kv::Vec3{engine.startAt[0], engine.startAt[1], engine.startAt[2]});
    player->GetTransform().SetEulerAngles(kv::Vec3{0, engine.startAt[3], 0});
    if (auto* look = player->GetComponent<kv::game::SimpleFirstPersonController>())
        look->ApplyLook(0, engine.startAt[4] - look->CameraPitch());
    if (auto* body = player->GetComponent<kv::CharacterController>()) body->SyncTransform();
}

// The view's software GL builds its mipmap path when the first mipmap of a session is made, which
// holds the page's thread for about 0.2 s, and every picture of the game makes its mipmaps when it
// is first drawn: the intro's first picture would stall its animation. One 2 x 2 mipmap made in the
// first frames, still under the front page's text overlay, takes that cost. The texture binding
// is put back, so the renderer's record of what is bound stays true.
void WarmMipmapPath() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t pixels[2 * 2 * 4] = {};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glDeleteTextures(1, &texture);
    kv_web_mark("mipmaps-warmed");
}

// Reports a start failure to the page: the loader's onAbort shows it; the loading picture stays.
void Fail(const std::string& message) {
    kv::Log::Error(message);
    kv_web_report_abort(message.c_str());
}

// The second half of the start, once the loader has copied the data container into gData:
// content, the first scene, and the frame loop.
void FinishStart() {
    kv::game::GameHost& host = *gEngine->host;
    // Content errors are logged one per line by the host; a scene that still loads still runs.
    // Scene 0 draws no material: they are read after the first frames (or by the first lookup
    // that needs one), so the first frame does not wait for them.
    host.LoadContainer(std::move(gData), kv::game::GameHost::MaterialTiming::OnFirstUse);
    gData = {};
    kv_web_mark("content-loaded");
    const std::optional<std::string> startScene = PageSetting("kvStartScene", "scene");
    if (!startScene) {
        Fail("[Engine] the start scene's name is too long");
        return;
    }
    if (!startScene->empty()) {
        if (!host.StartScene(*startScene)) {
            Fail("[Engine] the start scene \"" + *startScene + "\" cannot be loaded");
            return;
        }
    } else if (!host.StartScene(0)) {
        Fail("[Engine] the first scene cannot be loaded");
        return;
    }
    kv_web_mark("scene-started");
    kv::DebugDraw::enabled = kv_web_debug_draw_requested() != 0;
    gEngine->platform.readoutDetail = [] { return gEngine->host->Render().StatsLine(); };
    kv_web_engine_started();

    gEngine->platform.Run([](double dt) {
        static bool first = true;
        // The start point is applied after the scene's first frames, when its own start-up
        // (spawn points, controllers) has run.
        if (gEngine->placePlayer && ++gEngine->frames == 3) PlacePlayer(*gEngine);
        // Once the first frames are out, the browser decodes the game's clips in the background,
        // so that a sound's first play does not wait for its decoding. This comes before the tick,
        // whose voices would otherwise start the audio context with only their own clips in view.
        if (++gEngine->ticks == kPreloadAudioAfterTicks) {
            std::vector<const kv::AudioClip*> clips;
            for (const kv::AudioClip* clip : gEngine->host->Catalog().All<kv::AudioClip>())
                clips.push_back(clip);
            gEngine->host->Audio().Preload(clips);
        }
        // A puzzle, paper or menu owns the screen: the world is still, so its close-up is drawn sharp.
        gEngine->host->Render().SetFullScaleHold(kv::game::PlayerControlBlocker::IsBlocked);
        gEngine->host->GetRuntime().Tick(dt);
        if (first) kv_web_mark("first-tick-done");
        first = false;
        if (gEngine->ticks == kWarmMipmapsAfterTicks) WarmMipmapPath();
        if (gEngine->warming && gEngine->ticks >= kWarmProgramsAfterTicks)
            gEngine->warming = gEngine->host->Render().WarmUp();
        if (gEngine->ticks == kDeferredContentAfterTicks) gEngine->host->LoadDeferredContent();
        if (gEngine->playerProbe && gEngine->ticks % 15 == 0) ReportPlayer();
    });
}

}  // namespace

// Called by kv_web_request_data's script: room for the container's `size` bytes, then word that
// they are in place.
extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* kvpc_data_buffer(int size) {
    gData.resize(static_cast<size_t>(std::max(size, 0)));
    return gData.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kvpc_data_ready() {
    FinishStart();
}

int main() {
    gEngine = new Engine();
    Engine* engine = gEngine;
    kv_web_mark("main");
    std::string error;
    if (!engine->platform.Init("#game-canvas", &error)) {
        Fail("[Engine] " + error);
        return 1;
    }
    kv_web_mark("context-ready");
    engine->host = std::make_unique<kv::game::GameHost>(&engine->platform);
    kv::game::GameHost& host = *engine->host;
    ApplyLogTopics();  // after the host, which starts the process-wide facts afresh
    engine->platform.Attach(host.GetRuntime());
    kv_web_mark("host-made");
    if (!host.Render().InitGraphics(&error)) {
        Fail("[Engine] " + error);
        return 1;
    }
    kv_web_mark("graphics-ready");
    const double scale = kv_web_page_number("kvRenderScale");
    if (scale > 0)
        host.Render().SetRenderScale(static_cast<float>(scale));
    else
        host.Render().SetAdaptiveScale(kMinRenderScale, kRenderScale, kTargetFps);
    const double lights = kv_web_page_number("kvLightsPerObject");
    host.Render().SetLightsPerObject(lights >= 1 ? static_cast<int>(std::min(lights, 1000.0))
                                                 : kLightsPerObject);
    if (int prepass = kv_web_switch_override("kvDepthPrepass"); prepass >= 0)
        host.Render().SetDepthPrepass(prepass == 1);
    if (int points = kv_web_switch_override("kvPointsPerVertex"); points >= 0)
        host.Render().SetPointsPerVertex(points == 1);
    if (const double brightness = kv_web_page_number("kvBrightness"); brightness > 0)
        kv::RenderSystem::SetBrightness(static_cast<float>(brightness));
    engine->placePlayer = StartPoint(engine->startAt);
    engine->playerProbe = kv_web_switch_override("kvPlayerProbe") == 1;

    // The rest waits for the data container, which the page's loader may still be inflating.
    kv_web_request_data();
    return 0;
}
