// GameFixture: the headless game that every area's fixture builds on. It owns the platform, the
// runtime with its systems, the journals of log lines and started clips, and the reset of every
// process-wide fact (game::ResetProcessState) before the test and again once the runtime is gone,
// so that no test sees another's control lock, volume, seed or observers. An area's fixture adds
// only its scene, its assets and its probes.
//
// Two ways to make the runtime:
//   GameFixture(Host{})        the game host: every system in frame order, the global catalog and
//                              the host's provider; scenes start with host->StartScene
//   GameFixture(Bare{...})     a bare runtime over a catalog and provider of its own, with only the
//                              systems asked for, in the order physics, interface, sound, timelines
// Either way every game component is registered.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/host/GameHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kv {
class UiSystem;
}

namespace kv::test {

// The whole text of a file; an empty or missing file fails the test.
std::string ReadTextFile(const std::string& path);
// `name` in a fixture folder (the folder macros: KV_WORLD_FIXTURES, KV_PLAYER_FIXTURES...).
std::string ReadFixture(const std::string& folder, const std::string& name);

class GameFixture {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr float kRest = 1.03f;  // the player's body origin above a floor it rests on

    struct Host {};
    struct Bare {
        bool physics = true;
        bool ui = false;
        bool audio = true;
        bool timelines = false;
        bool ownCatalog = true;  // false: the global catalog, as the game's asset loaders fill it
    };

    // One clip that started.
    struct Sound {
        std::string clip;
        std::string object;  // the source's object by name, "(point)" for a sound played at a point
        std::string path;    // the same object by its path
        float pitch = 1;
        double time = 0;  // game clock when it started
        int frame = 0;    // frames ticked through Frames() before it started
    };

    explicit GameFixture(Host);
    explicit GameFixture(Bare);
    virtual ~GameFixture();
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    // --- time
    // Ticks `n` frames of kFrame, counting them in `frame`.
    void Frames(int n);
    // Whole frames covering `seconds`, rounded to the nearest frame.
    void Seconds(double seconds);

    // --- objects (inactive ones included; the survivors of scene loads are searched too)
    SceneObject* Find(const std::string& path) const;
    template <class T>
    T* Get(const std::string& path) const {
        SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Active(const std::string& path) const;      // active in the hierarchy
    bool ActiveSelf(const std::string& path) const;  // its own flag, whatever its parents'
    // Calls Interact of the usable component on `path`, as the interaction ray does on a click.
    void Use(const std::string& path);
    // Clicks an interface element through the pointer code, as the player would.
    bool Click(const std::string& path);
    InputState& In() { return runtime.GetInput(); }

    // --- the player ("Player", a body with SimpleFirstPersonController)
    void Teleport(Vec3 position);
    // Eye `distance` in front of (−z of) the point (x, z), level, facing +z.
    void StandBefore(float x, float z, float distance);

    // --- journals
    bool Logged(const std::string& line) const;
    int LogCount(const std::string& line) const;
    int Count(const std::string& clip) const;  // starts of `clip`

    HeadlessPlatform platform;

private:
    struct Core;
    std::unique_ptr<Core> core_;

public:
    Runtime& runtime;
    AssetCatalog& catalog;
    JsonSceneProvider& provider;
    game::GameHost* const host;  // null on a bare runtime
    UiSystem* const ui;          // null when there is none

    std::vector<std::string> logLines;
    std::vector<Sound> sounds;
    std::function<void(const Sound&)> onSound;  // told of each clip after it is journalled
    int frame = 0;

private:
    void Observe();
    int logSink_ = 0;
};

}  // namespace kv::test
