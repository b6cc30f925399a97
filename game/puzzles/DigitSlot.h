// One wheel of the padlock. A click advances its digit by one at once and turns the wheel towards
// the new digit at rotationSpeed, the shorter way round (so after six or more quick clicks it turns
// backwards). Digit n sits at the local Euler angles (baseRotation - rotationStep * n, 0, 0).
// A locked wheel ignores clicks and resets.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class DigitSlot : public Component {
  public:
    float baseRotation = 195;  // degrees about local X that show digit 0
    float rotationStep = 40;   // degrees between two digits
    float rotationSpeed = 10;  // degrees per second
    AudioClip* clickSound = nullptr;

    static void Describe(Fields<DigitSlot>& f);

    void Start() override;
    void Update() override;

    void RotateDigit();
    void ApplyRotationSmooth();
    void ApplyRotationInstant();
    int GetDigit() const { return currentNumber; }
    void LockDigit() { isLocked = true; }
    void ResetDigit();
    bool IsRotating() const { return isRotating; }

    Quat RotationFor(int digit) const;

  private:
    AudioSource* audioSource = nullptr;
    int currentNumber = 0;  // 0..9, the digit shown (or being turned to)
    bool isLocked = false;
    bool isRotating = false;
    Quat targetRotation{kIdentity};  // local rotation the wheel turns to
};

}  // namespace kv::game
