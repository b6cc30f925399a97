/*
 * Keeps a digit counter and turns a wheel to match it. The counter changes at once and the
 * rotation follows: RotateDigit and ApplyRotationSmooth set targetRotation and isRotating, and
 * Update turns the wheel until it arrives and clears the flag. The instant paths write the
 * rotation themselves and clear the flag, which also stops a turn under way.
 */
#include "game/puzzles/DigitSlot.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/player/AudioSourceSetup.h"

namespace kv::game {

void DigitSlot::Describe(Fields<DigitSlot>& f) {
    f.Field("baseRotation", &DigitSlot::baseRotation);
    f.Field("rotationStep", &DigitSlot::rotationStep);
    f.Field("rotationSpeed", &DigitSlot::rotationSpeed);
    f.Field("clickSound", &DigitSlot::clickSound);
    f.State("currentNumber", &DigitSlot::currentNumber);
    f.State("isLocked", &DigitSlot::isLocked);
    f.State("isRotating", &DigitSlot::isRotating);
    f.State("targetRotation", &DigitSlot::targetRotation);
    f.Operation("RotateDigit", &DigitSlot::RotateDigit);
}

// With the defaults, digit 3 gives 195 - 3 × 40 = 75 degrees.
Quat DigitSlot::RotationFor(int digit) const {
    return Euler(baseRotation - rotationStep * static_cast<float>(digit), 0, 0);
}

void DigitSlot::Start() {
    audioSource = TakeOrAddAudioSource(*this);
    currentNumber = 0;
    GetTransform().SetLocalRotation(RotationFor(0));
    isRotating = false;
}

void DigitSlot::Update() {
    if (!isRotating) return;
    Transform& t = GetTransform();
    t.SetLocalRotation(RotateTowards(t.LocalRotation(), targetRotation, rotationSpeed * Time::DeltaTime()));
    // Snapping within a tenth of a degree gives the wheel an exact rest pose and a definite end to
    // isRotating.
    if (Angle(t.LocalRotation(), targetRotation) < 0.1f) {
        t.SetLocalRotation(targetRotation);
        isRotating = false;
    }
}

void DigitSlot::RotateDigit() {
    if (isLocked) return;
    // Wraps from 9 to 0.
    currentNumber = (currentNumber + 1) % 10;
    targetRotation = RotationFor(currentNumber);
    isRotating = true;
    if (clickSound && audioSource) audioSource->PlayOneShot(clickSound);
}

void DigitSlot::ApplyRotationSmooth() {
    targetRotation = RotationFor(currentNumber);
    isRotating = true;
}

void DigitSlot::ApplyRotationInstant() {
    GetTransform().SetLocalRotation(RotationFor(currentNumber));
    isRotating = false;
}

void DigitSlot::ResetDigit() {
    if (isLocked) return;
    currentNumber = 0;
    GetTransform().SetLocalRotation(RotationFor(0));
    isRotating = false;
}

}  // namespace kv::game
