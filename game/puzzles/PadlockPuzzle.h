// The four-wheel padlock on the chest. Using it glides the main camera to a close-up (1 s), then
// shows the wheel buttons and the back button. The code is the selected character's
// (GetCodeForCharacter, taken at Start). The lock opens once no wheel turns and every wheel has
// rested on its digit for requiredHoldTime seconds together: the shackle drops, the camera glides
// back, the player is released, the lid swings open, a CD is counted and the reward appears.
//
// Leaving is refused while a wheel turns; otherwise it resets every wheel to 0. The player stays
// frozen (body disabled, control lock set) until the camera is back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"
#include "game/puzzles/PuzzleAnswers.h"

#include <vector>

namespace kv {
class AudioClip;
class AudioSource;
class Camera;
class CharacterController;
}  // namespace kv

namespace kv::game {

class DigitSlot;

class PadlockPuzzle : public Component, public IInteractable {
  public:
    // ----- Code
    std::vector<Ref<DigitSlot>> digitSlots;  // wheels A to D; wheel i shows digit i of the code
    // replaced at Start by the selected character's code (PuzzleAnswers)
    std::vector<int> correctCode = PuzzleAnswers::Digits(PuzzleAnswers::kDefaultCode);
    float requiredHoldTime = 0.3f;  // seconds the code must rest on the wheels
    // ----- Close-up and opening
    ObjectRef padlockCameraPoint;      // world pose of the close-up camera (required)
    ObjectRef padlockShackle;          // dropped to local height -0.015 (required)
    float shackleMoveDuration = 0.5f;  // seconds
    ObjectRef boxLid;                  // swung to local (90, 0, 0) (required)
    float boxLidOpenDuration = 1;      // seconds
    AudioClip* shackleDropSound = nullptr;
    AudioClip* boxOpenSound = nullptr;
    ObjectRef crosshairUI;     // hidden during the close-up
    ObjectRef padlockUIGroup;  // the wheel buttons and the back button
    ObjectRef rewardObject;    // shown once the lid is open

    static void Describe(Fields<PadlockPuzzle>& f);

    void Start() override;
    void Update() override;
    // Starts the close-up unless solved.
    void Interact() override;
    void StartPuzzle();
    void ExitPuzzle();
    bool IsCorrectCode() const;
    bool AreAllSlotsStable() const;
    static std::vector<int> GetCodeForCharacter(int index);

    Routine StartPuzzleSequence();
    Routine EndPuzzleSequence();
    Routine PuzzleClearSequence();
    Routine MoveCamera(Transform* cam, Vec3 pos, Quat rot, float duration);

    bool IsSolved() const { return isSolved; }
    bool IsPuzzleActive() const { return isPuzzleActive; }

  private:
    Vec3 originalCamPos{0};  // camera world pose saved when the close-up starts
    Quat originalCamRot{kIdentity};
    Ref<Camera> mainCam;
    AudioSource* audioSource = nullptr;   // plays the padlock's two clips
    Ref<CharacterController> controller;  // the player's body, found at Start
    bool isSolved = false;                // never cleared
    bool isPuzzleActive = false;          // from the start of a close-up to leaving it
    float correctHoldTimer = 0;           // seconds the code has rested on the wheels
};

}  // namespace kv::game
