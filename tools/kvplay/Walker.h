// Plays the first-person body as a person would, for kvplay's `walk-to` and `aim`: only through
// input (the mouse's look axes to turn, W to walk), one frame at a time through the caller's frame
// step, never by moving or turning the body directly.
//
// walk-to plans over a grid of the walkable floor, built lazily from physics queries as the search
// reaches each cell (a cell is walkable when a ray finds floor under it within a step of its
// neighbour's and the body's capsule, raised off that floor, overlaps no solid collider; a closed
// door is a solid collider, so it blocks). A* finds the cells to the nearest one from which the
// eye is within reach of the target's bounds with a clear line of sight to its aim point; the
// body then turns and walks along the straightened path, re-planning when it is stuck.
// Everything is deterministic: fixed grid, fixed tie-breaking, fixed frame step.
#pragma once

#include "engine/math/Math.h"

#include <functional>
#include <string>

namespace kv {
class InputState;
class SceneObject;
}  // namespace kv

namespace kv::tools {

class Walker {
public:
    // Mouse axes read pixels × this (engine/input); the controller multiplies by its sensitivity.
    static constexpr float kMouseAxisPerPixel = 0.1f;
    // Grid step of the floor plan, metres. Gates narrower than the body's width plus two steps may
    // be missed.
    static constexpr float kCell = 0.25f;
    // The default reach stays this far inside the interaction ray's length.
    static constexpr float kReachMargin = 0.4f;

    Walker(InputState& input, std::function<void()> frame) : input_(input), frame_(std::move(frame)) {}

    // Walks until the eye is within `reach` metres (negative: the interaction ray's length minus
    // kReachMargin) of the target, measured as that ray measures it (along the line to the aim
    // point, to where it enters the target's first collider), with nothing solid in between when
    // some cell allows that, then stops. While player control is blocked it stands and waits (up
    // to 10 s at a time). On success `message` tells where the body stopped, how far it walked
    // and how long it took; on failure why, and where the body is. KVPLAY_WALK_MAP=1 prints the
    // probed floor to stderr when no path is found.
    bool WalkTo(SceneObject& target, float reach, std::string* message);
    // Turns body and camera by mouse motion until the camera looks at the target's aim point (the
    // centre of its first collider, as the interaction ray needs), within a quarter degree.
    bool LookAt(SceneObject& target, std::string* message);

private:
    InputState& input_;
    std::function<void()> frame_;
};

}  // namespace kv::tools
