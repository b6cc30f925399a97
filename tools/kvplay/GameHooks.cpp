/*
 * Builds the callbacks through which a script acts on the running game. Two of them pass the path
 * straight to the game's own click and aim functions. The other three look the object up first,
 * then steer by input over many frames, calling the frame step they are given each time the game
 * should advance. The callbacks hold the host by reference, so it has to outlive them.
 */
#include "tools/kvplay/GameHooks.h"

#include "game/host/GameHost.h"
#include "game/host/Hooks.h"
#include "engine/ui/CanvasLayout.h"
#include "tools/kvplay/Walker.h"

#include <cmath>

namespace kv::tools {
namespace {

// The active scene is searched first, so its object wins when a survivor has the same path. Null
// means neither holds the path.
SceneObject* FindAny(Runtime& rt, const std::string& path) {
    if (rt.ActiveScene())
        if (SceneObject* o = rt.ActiveScene()->FindPath(path)) return o;
    return rt.Survivors().FindPath(path);
}

// Steers the gamepad's pointer onto the centre of interface element `target` with the D-pad, by
// input only, a frame at a time (the pointer moves about 16 pixels a frame on a 1080-line screen).
bool PadPointTo(InputState& input, SceneObject& target, const ScriptRunner::Hooks::FrameStep& frame,
                std::string* error) {
    auto hold = [&input](bool left, bool right, bool up, bool down) {
        input.SetPadButton(PadButton::DpadLeft, left);
        input.SetPadButton(PadButton::DpadRight, right);
        input.SetPadButton(PadButton::DpadUp, up);
        input.SetPadButton(PadButton::DpadDown, down);
    };
    for (int i = 0; i < 600; ++i) {
        // The layout is computed anew each frame, because the element may move, go inactive or
        // lose its canvas while the pointer travels.
        RectLayout layout;
        if (!target.ActiveInHierarchy() || !ComputeLayout(target, layout)) break;
        Vec2 screen = layout.ToScreen(layout.Center());
        Vec2 d = screen - input.MousePosition();  // both from the bottom-left corner
        // One frame's travel in pixels. Half of it is the dead zone on each axis, as a smaller one
        // could make the pointer swing past the centre for ever: with a step of 16, an offset of
        // 20 holds the direction, and the 4 left after that frame releases it.
        float step = InputState::kPadPointerSpeed * Runtime::Current().GetPlatform()->ScreenSize().y *
                     static_cast<float>(ScriptRunner::kFrameSeconds);
        bool left = d.x<-step / 2, right = d.x> step / 2, up = d.y > step / 2, down = d.y < -step / 2;
        hold(left, right, up, down);
        if (!left && !right && !up && !down) return true;
        frame();
    }
    // Giving up must release the D-pad too, or the last directions would stay pressed for the
    // script's next commands.
    hold(false, false, false, false);
    return *error = "the pointer did not reach \"" + target.Path() + "\"", false;
}

}  // namespace

ScriptRunner::Hooks GameHooks(game::GameHost& host) {
    ScriptRunner::Hooks hooks;
    hooks.click = [&host](const std::string& path, std::string* error) { return game::ClickPath(host, path, error); };
    hooks.aim = [&host](const std::string& path, std::string* error) { return game::AimAtPath(host, path, error); };
    hooks.look = [&host](const std::string& path, const ScriptRunner::Hooks::FrameStep& frame, std::string* error) {
        SceneObject* target = FindAny(host.GetRuntime(), path);
        if (!target) return *error = "no object at \"" + path + "\"", false;
        return Walker(host.GetRuntime().GetInput(), frame).LookAt(*target, error);
    };
    hooks.walkTo = [&host](const std::string& path, double distance, const ScriptRunner::Hooks::FrameStep& frame,
                           std::string* message) {
        SceneObject* target = FindAny(host.GetRuntime(), path);
        if (!target) return *message = "no object at \"" + path + "\"", false;
        return Walker(host.GetRuntime().GetInput(), frame).WalkTo(*target, static_cast<float>(distance), message);
    };
    hooks.padPoint = [&host](const std::string& path, const ScriptRunner::Hooks::FrameStep& frame, std::string* error) {
        SceneObject* target = FindAny(host.GetRuntime(), path);
        if (!target) return *error = "no object at \"" + path + "\"", false;
        return PadPointTo(host.GetRuntime().GetInput(), *target, frame, error);
    };
    return hooks;
}

}  // namespace kv::tools
