/*
 * Builds the callbacks a script run uses to act on the game. Clicks and aims go straight to the
 * game's path functions, while look and walk-to first find the object and then let a Walker steer
 * towards it through the input state. The lambdas keep the host by reference, so the host must
 * outlive the hooks.
 */
#include "tools/kvplay/GameHooks.h"

#include "game/host/GameHost.h"
#include "game/host/Hooks.h"
#include "tools/kvplay/Walker.h"

namespace kv::tools {
namespace {

SceneObject* FindAny(Runtime& rt, const std::string& path) {
    if (rt.ActiveScene())
        if (SceneObject* o = rt.ActiveScene()->FindPath(path)) return o;
    return rt.Survivors().FindPath(path);
}

}  // namespace

ScriptRunner::Hooks GameHooks(game::GameHost& host) {
    ScriptRunner::Hooks hooks;
    hooks.click = [&host](const std::string& path, std::string* error) { return game::ClickPath(host, path, error); };
    hooks.aim = [&host](const std::string& path, std::string* error) { return game::AimAtPath(host, path, error); };
    hooks.look = [&host](const std::string& path, const ScriptRunner::Hooks::FrameStep& frame, std::string* error) {
        SceneObject* target = FindAny(host.GetRuntime(), path);
        // The comma operator stores the message and then yields false, so the caller gets both.
        if (!target) return *error = "no object at \"" + path + "\"", false;
        return Walker(host.GetRuntime().GetInput(), frame).LookAt(*target, error);
    };
    hooks.walkTo = [&host](const std::string& path, double distance, const ScriptRunner::Hooks::FrameStep& frame,
                           std::string* message) {
        SceneObject* target = FindAny(host.GetRuntime(), path);
        if (!target) return *message = "no object at \"" + path + "\"", false;
        return Walker(host.GetRuntime().GetInput(), frame).WalkTo(*target, static_cast<float>(distance), message);
    };
    return hooks;
}

}  // namespace kv::tools
