// The motions the world's doors, drawers and props share. Each moves a scene object in world space,
// on scaled frame time, and gives up quietly if that object is destroyed underneath it.
//
//   StartRoutine(Rattle(Object(), isRattling));           // locked try: wiggle 0.5 s, end where it began
//   StartRoutine(TimedSwing(Object(), openAngleY, openSpeed));  // 1/openSpeed seconds, ends exactly
//   EaseTowards(GetTransform(), targetRotation, openSpeed);     // every Update: slows near the target
//   StartRoutine(Slide(target, moveDistanceX, moveDuration));   // linear along world X, ends exactly
#pragma once

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace kv::game {

// Wiggles the object ±0.5° about its own vertical axis (sin(elapsed × 50) × 0.5 degrees) for 0.5
// seconds, then puts back exactly the rotation it started from. `busy` is set for the whole time;
// it must outlive the routine (a member of the component that starts it).
Routine Rattle(ObjectRef target, bool& busy);

// Swings the object from its rotation R0 to R0's Euler angles with `angleY` added to Y, reaching
// it after 1/`speed` seconds (t grows by frame time × speed, spherical interpolation).
Routine TimedSwing(ObjectRef target, float angleY, float speed);

// One frame of the eased swing: from the current rotation towards `goal` by frame time × `speed`
// (limited to 1). Call every frame; the goal may change at any time.
void EaseTowards(Transform& target, const Quat& goal, float speed);

// Moves the object `distanceX` along world X over `duration` seconds, linearly, then sets exactly
// the end position.
Routine Slide(ObjectRef target, float distanceX, float duration);

// `rotation`'s Euler angles with `angleY` added to Y (or Y set to it when `add` is false).
Quat YawedEuler(const Quat& rotation, float angleY, bool add = true);

}  // namespace kv::game
