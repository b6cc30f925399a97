/*
 * Switches between walking and close-up control by setting the shared PlayerControlBlocker flag
 * together with the cursor state, and moves the camera between the two views. The flag is a plain
 * bool, not a count, so one LeaveCloseUp clears it however many times EnterCloseUp ran.
 */
#include "game/player/CloseUp.h"

#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/world/Blend.h"

namespace kv::game {

void FreeCursor() {
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
}

void LockCursor() {
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
}

void EnterCloseUp() {
    PlayerControlBlocker::IsBlocked = true;
    FreeCursor();
}

void LeaveCloseUp(CharacterController* body) {
    if (body) body->SetEnabled(true);
    PlayerControlBlocker::IsBlocked = false;
    LockCursor();
}

void FreezeBody(CharacterController* body) {
    if (!body) return;
    body->Move(Vec3{0});
    body->SetEnabled(false);
}

Routine GlideCamera(Transform* cam, Vec3 pos, Quat rot, float duration) {
    if (!cam) return {};
    // The start pose is captured once, but the object is looked up at every step because it may be
    // gone by then.
    return Blend(duration, [target = ObjectRef(&cam->Object()), startPos = cam->Position(), startRot = cam->Rotation(),
                            pos, rot](float f) {
        SceneObject* o = target.Get();
        if (!o) return false;
        o->GetTransform().SetPosition(Lerp(startPos, pos, f));
        o->GetTransform().SetRotation(Nlerp(startRot, rot, f));
        return true;
    });
}

}  // namespace kv::game
