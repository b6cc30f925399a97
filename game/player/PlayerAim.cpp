/*
 * Works out the yaw and pitch that point the player's camera at a target and feeds them to the
 * player's ApplyLook. AimAt reduces an object to the centre of its collider, and AimAtPoint checks
 * the player and does the turning.
 */
#include "game/player/PlayerAim.h"

#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/player/SimpleFirstPersonController.h"

#include <cmath>

namespace kv::game {
namespace {

// Returns false so that callers can report and leave in one statement; a null `error` drops the
// message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Degrees from +z towards +x: (0,0,1) gives 0 and (1,0,0) gives 90.
float Heading(const Vec3& v) { return std::atan2(v.x, v.z) * kRad2Deg; }

}  // namespace

bool AimAt(SceneObject& target, std::string* error) {
    Collider* collider = target.GetComponent<Collider>();
    if (!collider) collider = target.GetComponentInChildren<Collider>();
    if (!collider) return Fail(error, "\"" + target.Path() + "\" has no collider to aim at");
    collider->SyncTransform();
    const physics::Shape& shape = collider->WorldShape();
    // Shapes other than boxes use the midpoint of a and b: ends at heights 0 and 2 aim at height
    // 1.
    return AimAtPoint(shape.IsBox() ? shape.center : (shape.a + shape.b) * 0.5f, error);
}

bool AimAtPoint(const Vec3& aimPoint, std::string* error) {
    auto* player = SceneObject::FindObjectOfType<SimpleFirstPersonController>();
    if (!player) return Fail(error, "no active player to aim with");
    SceneObject* camera = player->playerCamera.Get();
    if (!camera) return Fail(error, "the player has no camera");
    auto* controller = player->GetComponent<CharacterController>();
    if (PlayerControlBlocker::IsBlocked) return Fail(error, "player control is blocked");
    if (!controller || !controller->IsActiveAndEnabled()) return Fail(error, "the player's controller is disabled");

    // The camera may sit off the body's axis, so its position moves with the yaw: a few rounds
    // settle it.
    for (int round = 0; round < 4; ++round) {
        Vec3 eye = camera->GetTransform().Position();
        Vec3 to = aimPoint - eye;
        float flat = std::sqrt(to.x * to.x + to.z * to.z);
        // The point coincides with the eye, so there is no direction to turn to.
        if (flat < 1e-6f && std::abs(to.y) < 1e-6f) break;
        // A point straight above or below has no heading, so the yaw stays as it is.
        float yaw = flat > 1e-6f ? DeltaAngle(Heading(player->GetTransform().Forward()), Heading(to)) : 0.0f;
        // A point 1 ahead and 1 below the eye gives atan2(-1, 1) = -45, hence a pitch of +45.
        float pitch = -std::atan2(to.y, flat) * kRad2Deg;  // positive looks down
        // ApplyLook adds to the current angles, so it gets differences: from a pitch of 10 to a
        // wanted 45 it is passed 35.
        player->ApplyLook(yaw, pitch - player->CameraPitch());
    }
    return true;
}

}  // namespace kv::game
