// Aiming for tools (kvplay's `aim PATH`): turns the player's body (yaw) and camera (pitch) so that
// the camera looks at the centre of the target's collider, through the same look code the mouse
// drives, so the pitch clamp applies.
#pragma once

#include "engine/math/Math.h"

#include <string>

namespace kv {
class SceneObject;
}

namespace kv::game {

// False, with a reason in `error`, when there is no active player (SimpleFirstPersonController
// with a camera), the player's control is blocked or its controller disabled (the mouse would do
// nothing either), or the target has no collider (on itself or below it).
bool AimAt(SceneObject& target, std::string* error);
// The same for a world point (a test aiming at one part of a thing).
bool AimAtPoint(const Vec3& point, std::string* error);

}  // namespace kv::game
