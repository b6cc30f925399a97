#include "game/player/CloseUp.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerControlBlocker.h"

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
    if (!cam) co_return;
    ObjectRef target(&cam->Object());
    Vec3 startPos = cam->Position();
    Quat startRot = cam->Rotation();
    for (float t = 0; t < duration;) {
        t += Time::DeltaTime();
        float f = Clamp01(t / duration);
        SceneObject* o = target.Get();
        if (!o) co_return;
        o->GetTransform().SetPosition(Lerp(startPos, pos, f));
        o->GetTransform().SetRotation(Nlerp(startRot, rot, f));
        co_await NextFrame();
    }
}

}  // namespace kv::game
