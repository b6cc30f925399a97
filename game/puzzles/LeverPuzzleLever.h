// One wall lever of the shutter puzzle. A use throws it (off to on or back) over rotateDuration
// seconds; only the end of the throw reports to ShutterPuzzleManager::Instance, so a lever counts
// once it has finished turning. Used through the interaction ray or through its own click ray
// from the main camera, whichever sees the click first; the other finds it moving and does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv {
class AudioClip;
class AudioSource;
class Camera;
}  // namespace kv

namespace kv::game {

class LeverPuzzleLever : public Component, public IInteractable {
  public:
    int leverIndex = 1;               // the number this lever adds to the sequence
    float interactDistance = 3;       // reach of the own click ray, world units
    ObjectRef leverHandle;            // the part that turns about its local X axis
    float rotateDuration = 0.5f;      // seconds per throw
    float fromX = 45;                 // handle angle when off, degrees
    float toX = -45;                  // handle angle when on, degrees
    AudioClip* leverSound = nullptr;  // at the start of every throw

    static void Describe(Fields<LeverPuzzleLever>& f);

    void Start() override;
    void Update() override;
    // Refused while moving, while the player is blocked and once the puzzle is solved.
    void Interact() override;
    Routine RotateLever(bool turnOn);
    // Off at once: no sound, no report.
    void ResetLever();

    bool IsOn() const { return isOn; }
    bool IsMoving() const { return isMoving; }

  private:
    AudioSource* audioSource = nullptr;
    bool isOn = false;
    bool isMoving = false;
    Ref<Camera> cam;
};

}  // namespace kv::game
