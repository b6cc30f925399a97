/*
 * Runs the padlock close-up from the first use to the opened box. StartPuzzle saves the camera
 * pose, holds the player and glides in; from then on Update compares the wheels with the code
 * every frame. A code held long enough starts PuzzleClearSequence, while ExitPuzzle starts
 * EndPuzzleSequence. Both ways out glide back to the saved pose and release the player only after
 * that.
 */
#include "game/puzzles/PadlockPuzzle.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/flow/SelectedCharacterManager.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/CloseUp.h"
#include "game/player/LookAtText.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/puzzles/DigitSlot.h"
#include "game/puzzles/PuzzleAnswers.h"
#include "game/world/CDCollectorManager.h"
#include "game/world/Blend.h"

#include <algorithm>

namespace kv::game {
namespace {

constexpr float kCameraGlide = 1;  // seconds, both ways
constexpr float kShackleOpenY = -0.015f;

}  // namespace

void PadlockPuzzle::Describe(Fields<PadlockPuzzle>& f) {
    f.Field("digitSlots", &PadlockPuzzle::digitSlots);
    f.Field("correctCode", &PadlockPuzzle::correctCode);
    f.Field("requiredHoldTime", &PadlockPuzzle::requiredHoldTime);
    f.Field("padlockCameraPoint", &PadlockPuzzle::padlockCameraPoint);
    f.Field("padlockShackle", &PadlockPuzzle::padlockShackle);
    f.Field("shackleMoveDuration", &PadlockPuzzle::shackleMoveDuration);
    f.Field("boxLid", &PadlockPuzzle::boxLid);
    f.Field("boxLidOpenDuration", &PadlockPuzzle::boxLidOpenDuration);
    f.Field("shackleDropSound", &PadlockPuzzle::shackleDropSound);
    f.Field("boxOpenSound", &PadlockPuzzle::boxOpenSound);
    f.Field("crosshairUI", &PadlockPuzzle::crosshairUI);
    f.Field("padlockUIGroup", &PadlockPuzzle::padlockUIGroup);
    f.Field("rewardObject", &PadlockPuzzle::rewardObject);
    f.State("originalCamPos", &PadlockPuzzle::originalCamPos);
    f.State("originalCamRot", &PadlockPuzzle::originalCamRot);
    f.State("isSolved", &PadlockPuzzle::isSolved);
    f.State("isPuzzleActive", &PadlockPuzzle::isPuzzleActive);
    f.State("correctHoldTimer", &PadlockPuzzle::correctHoldTimer);
    f.Operation("Interact", &PadlockPuzzle::Interact);
    f.Operation("ExitPuzzle", &PadlockPuzzle::ExitPuzzle);
}

// The range is tested before the cast, since a negative index would turn into a huge size_t. With
// seven codes 6 is the last valid index; -1 or 7 logs a warning and gives the default code.
std::vector<int> PadlockPuzzle::GetCodeForCharacter(int index) {
    if (index >= 0 && index < static_cast<int>(PuzzleAnswers::kPadlockCodes.size()))
        return PuzzleAnswers::Digits(PuzzleAnswers::kPadlockCodes[static_cast<size_t>(index)]);
    Log::Warning("잘못된 캐릭터 인덱스! 기본값 사용");
    return PuzzleAnswers::Digits(PuzzleAnswers::kDefaultCode);
}

// The code is picked once here, so a later change of the selected character does not reach this
// lock by itself.
void PadlockPuzzle::Start() {
    mainCam = Camera::Main();
    controller = SceneObject::FindObjectOfType<CharacterController>();
    audioSource = TakeOrAddAudioSource(*this);
    // Without a holder of the choice the configured code stays.
    if (SelectedCharacterManager* selection = SelectedCharacterManager::Instance)
        correctCode = GetCodeForCharacter(selection->selectedCharacterIndex);
}

void PadlockPuzzle::Interact() {
    if (!isSolved) StartPuzzle();
}

void PadlockPuzzle::StartPuzzle() {
    isPuzzleActive = true;
    PlayerControlBlocker::IsBlocked = true;
    FreezeBody(controller.Get());
    // The pose must be saved before StartPuzzleSequence moves the camera, because both ways out
    // glide back to it.
    if (Camera* cam = mainCam.Get()) {
        originalCamPos = cam->GetTransform().Position();
        originalCamRot = cam->GetTransform().Rotation();
    }
    if (SceneObject* crosshair = crosshairUI.Get()) crosshair->SetActive(false);
    FreeCursor();
    StartRoutine(StartPuzzleSequence());
}

Routine PadlockPuzzle::StartPuzzleSequence() {
    Camera* cam = mainCam.Get();
    SceneObject* point = padlockCameraPoint.Get();
    // Without a camera or a close-up point the glide is skipped and the buttons appear at once.
    if (cam && point)
        co_await MoveCamera(&cam->GetTransform(), point->GetTransform().Position(),
                            point->GetTransform().Rotation(), kCameraGlide);
    // The wheel buttons appear only once the camera has arrived.
    if (SceneObject* group = padlockUIGroup.Get()) group->SetActive(true);
}

Routine PadlockPuzzle::MoveCamera(Transform* cam, Vec3 pos, Quat rot, float duration) {
    return GlideCamera(cam, pos, rot, duration);
}

// A missing wheel counts as still here; IsCorrectCode is the one that rejects it.
bool PadlockPuzzle::AreAllSlotsStable() const {
    return std::none_of(digitSlots.begin(), digitSlots.end(), [](auto& s) { return s && s->IsRotating(); });
}

bool PadlockPuzzle::IsCorrectCode() const {
    // A turning wheel makes the answer false even when the digits match, so Update restarts its
    // hold timer on every turn.
    if (!AreAllSlotsStable()) return false;
    for (size_t i = 0; i < digitSlots.size(); ++i) {
        DigitSlot* slot = digitSlots[i].Get();
        // A wheel without a code digit, or a missing wheel, can never be right.
        if (!slot || i >= correctCode.size() || slot->GetDigit() != correctCode[i]) return false;
    }
    return true;
}

void PadlockPuzzle::Update() {
    if (!isPuzzleActive || isSolved) return;
    if (IsCorrectCode()) {
        // Adds up frame time while the code stays right. With a hold time of 0.3 and frames of
        // 0.125 seconds the timer reads 0.125, 0.25 and 0.375, so the third frame opens the lock.
        correctHoldTimer += Time::DeltaTime();
        if (correctHoldTimer >= requiredHoldTime) StartRoutine(PuzzleClearSequence());
        return;
    }
    // One frame with a wrong digit or a turning wheel discards the time gathered so far, so
    // passing over the code several times never adds up to a hold.
    correctHoldTimer = 0;
}

Routine PadlockPuzzle::PuzzleClearSequence() {
    // Set before the first wait: from here Update starts no second clear sequence and Interact
    // opens no new close-up.
    isSolved = true;
    for (auto& slot : digitSlots)
        if (DigitSlot* s = slot.Get()) s->LockDigit();
    if (LookAtText* prompt = GetComponent<LookAtText>()) prompt->isDisabled = true;
    if (SceneObject* group = padlockUIGroup.Get()) group->SetActive(false);
    if (shackleDropSound && audioSource) audioSource->PlayOneShot(shackleDropSound);

    if (SceneObject* shackle = padlockShackle.Get()) {
        Vec3 start = shackle->GetTransform().LocalPosition();
        // Only the height changes; x and z keep their starting values, so the shackle moves
        // straight along its local Y axis.
        Vec3 target{start.x, kShackleOpenY, start.z};
        // The shackle is looked up again at each step because the blend lasts many frames and the
        // reference may stop giving an object meanwhile.
        co_await Blend(shackleMoveDuration, [this, start, target](float f) {
            if (SceneObject* o = padlockShackle.Get())
                o->GetTransform().SetLocalPosition(Lerp(start, target, f));
        });
    }

    // Each step waits for the one before it. With the default times the shackle takes 0.5 seconds,
    // the camera 1 and the lid 1, so the reward appears about 2.5 seconds after the lock is
    // solved.
    if (Camera* cam = mainCam.Get())
        co_await MoveCamera(&cam->GetTransform(), originalCamPos, originalCamRot, kCameraGlide);
    // The player is released before the lid moves, so the swing plays with control already given
    // back.
    LeaveCloseUp(controller.Get());
    if (SceneObject* crosshair = crosshairUI.Get()) crosshair->SetActive(true);

    if (boxOpenSound && audioSource) audioSource->PlayOneShot(boxOpenSound);
    if (SceneObject* lid = boxLid.Get()) {
        Quat start = lid->GetTransform().LocalRotation();
        // An absolute local rotation, not a turn added to the start: the lid ends at 90 degrees
        // about X whatever angle it had before.
        Quat target = Euler(90, 0, 0);
        co_await Blend(boxLidOpenDuration, [this, start, target](float f) {
            if (SceneObject* o = boxLid.Get()) o->GetTransform().SetLocalRotation(Nlerp(start, target, f));
        });
    }
    // The CD is counted and the reward shown after the swing, and also when no lid is set, since
    // neither step depends on it.
    if (CDCollectorManager* collector = CDCollectorManager::Instance) collector->CollectCD(0);
    if (SceneObject* reward = rewardObject.Get()) reward->SetActive(true);
}

void PadlockPuzzle::ExitPuzzle() {
    if (!digitSlots.empty()) {
        // A refusal returns before anything has changed, so the close-up simply goes on.
        if (!AreAllSlotsStable()) {
            Log::Info("슬롯 회전 중이므로 나갈 수 없습니다.");
            return;
        }
        // Cleared before the wheels are reset, so Update no longer checks the code while they go
        // back.
        isPuzzleActive = false;
        for (auto& slot : digitSlots)
            if (DigitSlot* s = slot.Get()) s->ResetDigit();
    } else {
        isPuzzleActive = false;
    }
    if (SceneObject* crosshair = crosshairUI.Get()) crosshair->SetActive(true);
    if (SceneObject* group = padlockUIGroup.Get()) group->SetActive(false);
    LockCursor();
    StartRoutine(EndPuzzleSequence());
}

// The cursor and the buttons were already switched by ExitPuzzle; the body and the control lock
// wait for the glide, so the player cannot walk while the camera is still travelling. Without a
// camera they are released at once.
Routine PadlockPuzzle::EndPuzzleSequence() {
    if (Camera* cam = mainCam.Get())
        co_await MoveCamera(&cam->GetTransform(), originalCamPos, originalCamRot, kCameraGlide);
    if (CharacterController* body = controller.Get()) body->SetEnabled(true);
    PlayerControlBlocker::IsBlocked = false;
}

}  // namespace kv::game
