/*
 * Turns a target once by a set yaw when its object is used. Interact refuses a repeat use, a
 * running turn or blocked controls, then retires the prompt and starts Turn, which blends the
 * rotation and disables the component. Nothing here clears hasUsed, so one use spends it.
 */
#include "game/world/DriverUsableRotator.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/LookAtText.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/world/Motions.h"
#include "game/world/Blend.h"

namespace kv::game {

void DriverUsableRotator::Describe(Fields<DriverUsableRotator>& f) {
    f.Field("targetToRotate", &DriverUsableRotator::targetToRotate);
    f.Field("rotateAngleY", &DriverUsableRotator::rotateAngleY);
    f.Field("rotateDuration", &DriverUsableRotator::rotateDuration);
    f.Field("useSound", &DriverUsableRotator::useSound);
    f.State("audioSource", &DriverUsableRotator::audioSource);
    f.State("hasUsed", &DriverUsableRotator::hasUsed);
    f.State("isRotating", &DriverUsableRotator::isRotating);
}

void DriverUsableRotator::Awake() {
    if (!targetToRotate) targetToRotate = &Object();
}

void DriverUsableRotator::Start() { audioSource = TakeOrAddAudioSource(*this); }

void DriverUsableRotator::Interact() {
    if (hasUsed || isRotating || PlayerControlBlocker::IsBlocked) return;
    if (LookAtText* prompt = GetComponent<LookAtText>()) {
        prompt->HidePrompt();
        prompt->isDisabled = true;
    }
    StartRoutine(Turn());
    PlayOneShot(audioSource, useSound);
    // Set even if Turn finds no target: it records the use, not a finished rotation.
    hasUsed = true;
}

Routine DriverUsableRotator::Turn() {
    isRotating = true;
    SceneObject* target = targetToRotate.Get();
    if (!target) {
        isRotating = false;
        co_return;
    }
    const Quat start = target->GetTransform().Rotation();
    const Quat end = YawedEuler(start, rotateAngleY);
    // The target is looked up on each call because it can be destroyed mid-turn; the calls then do
    // nothing.
    co_await Blend(rotateDuration, [this, start, end](float f) {
        if (SceneObject* t = targetToRotate.Get()) t->GetTransform().SetRotation(Slerp(start, end, f));
    });
    // Sets the end rotation outright, so the result does not depend on the last blended fraction.
    if (SceneObject* t = targetToRotate.Get()) t->GetTransform().SetRotation(end);
    SetEnabled(false);
    isRotating = false;
}

}  // namespace kv::game
