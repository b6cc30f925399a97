// What a puzzle, hint screen or popup does when it takes the screen from the walking player and
// when it gives it back, written once so that every one of them does it the same way:
//
//   EnterCloseUp();                   // control lock set; cursor freed and shown
//   LeaveCloseUp(controller.Get());   // body enabled (if given); lock cleared; cursor locked, hidden
//   FreezeBody(controller.Get());     // a zero move, then disabled: the body stops where it stands
//   FreeCursor(); LockCursor();       // the cursor half alone, for close-ups that split the steps
//   co_await GlideCamera(&cam, pos, rot, 1);  // the camera's world pose blended to a target
//
// The effects inside EnterCloseUp and LeaveCloseUp run in one go with nothing in between, so their
// order among themselves cannot be seen; a close-up that spreads them over a wait (the padlock frees
// the cursor at once and clears the lock only when the camera is back) uses the halves.
#pragma once

#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace kv {
class CharacterController;
class Transform;
}  // namespace kv

namespace kv::game {

void EnterCloseUp();
// `body` may be null (the close-ups that leave the body enabled).
void LeaveCloseUp(CharacterController* body = nullptr);
// Nothing when `body` is null.
void FreezeBody(CharacterController* body);
void FreeCursor();
void LockCursor();

// Blends `cam`'s world position straight and its world rotation by the normalised blend from where
// it is now to (`pos`, `rot`) over `duration` seconds of scaled time; the last frame lands exactly
// on the target. Ends early, leaving the camera where it is, when the camera's object goes away.
Routine GlideCamera(Transform* cam, Vec3 pos, Quat rot, float duration);

}  // namespace kv::game
