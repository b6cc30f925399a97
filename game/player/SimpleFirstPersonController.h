// The first-person body: walks with the keyboard (or a gamepad's left stick), turns the body (yaw)
// and pitches the camera with the mouse (or the right stick, scaled by the same sensitivity), sounds footsteps while it moves, and keeps itself on the floor with two repairs: a
// height correction every `correctionInterval` seconds and a small nudge out of a floor it has
// sunk into.
//
// Needs a CharacterController and an AudioSource on its object (added in Awake when missing).
// Does nothing at all while the controller is disabled or PlayerControlBlocker::IsBlocked is set;
// its timers stand still then.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace kv {
class AudioClip;
class AudioSource;
class CharacterController;
class Collider;
}  // namespace kv

namespace kv::game {

class SimpleFirstPersonController : public Component {
public:
    // ----- Movement
    float moveSpeed = 5;  // m/s
    // ----- Look
    ObjectRef playerCamera;      // the only thing that pitches
    float mouseSensitivity = 2;  // degrees per unit of the mouse axes; written by the pause menu
    float lookClamp = 80;        // largest pitch up or down, degrees
    bool invertLook = false;     // up on the mouse or stick looks down; written by the pause menu
    float padLookSpeed = 240;    // degrees per second of a full right stick, per unit of sensitivity
    // ----- Footsteps
    std::vector<AudioClip*> footstepClips;  // played strictly in list order
    float footstepInterval = 0.6f;          // seconds between steps
    float moveThreshold = 0.001f;           // squared horizontal metres per frame above which we walk
    // ----- Height correction
    float correctionInterval = 10;     // seconds of unblocked time between corrections
    float correctionThreshold = 0.5f;  // smallest floor gap a correction repairs

    static void Describe(Fields<SimpleFirstPersonController>& f);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Turns the body by `yawDegrees` and pitches the camera by `pitchDegrees` (positive looks
    // down), with the same clamp as the mouse. The mouse path and aiming tools both end here.
    void ApplyLook(float yawDegrees, float pitchDegrees);

    float CameraPitch() const { return cameraPitch; }
    float CorrectionTimer() const { return correctionTimer; }
    float FootstepTimer() const { return footstepTimer; }
    int FootstepIndex() const { return footstepIndex; }

private:
    void Move();
    void LookAround();
    void HandleFootsteps();
    void PlayNextFootstep();
    void CorrectHeightIfNeeded();
    bool IsSubtleStuck();
    bool IsUnstuckSafe();
    void ForceUnstuck();

    CharacterController* controller = nullptr;
    AudioSource* audioSource = nullptr;
    float cameraPitch = 0;          // degrees; positive looks down
    float footstepTimer = 0;        // seconds until the next step may sound
    Vec3 lastPosition{0};           // body position at the previous footstep check
    int footstepIndex = 0;          // next clip in footstepClips
    float correctionTimer = 0;      // seconds since the last height correction
    float stuckCheckCooldown = 1;   // rest after a nudge, seconds (fixed)
    float stuckCooldownTimer = 0;   // seconds before the stuck check runs again
    Collider* sunkFloor = nullptr;  // the floor the last stuck test found, for the safety test
    float sunkFloorTop = 0;         // world height of that floor's surface under the body
};

}  // namespace kv::game
