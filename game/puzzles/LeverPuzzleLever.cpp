/*
 * A click seen by Update and an outside call both end in Interact, which starts the RotateLever
 * coroutine. That coroutine turns the handle between its two angles, then adds the lever to the
 * shutter manager's sequence or takes it out. isMoving spans the whole throw and shuts out a
 * second one. When a sequence fails, the manager calls back through ResetLever.
 */
#include "game/puzzles/LeverPuzzleLever.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/puzzles/ShutterPuzzleManager.h"
#include "game/world/Blend.h"

namespace kv::game {
namespace {

bool PuzzleSolved() {
    return ShutterPuzzleManager::Instance && ShutterPuzzleManager::Instance->IsSolved();
}

}  // namespace

void LeverPuzzleLever::Describe(Fields<LeverPuzzleLever>& f) {
    f.Field("leverIndex", &LeverPuzzleLever::leverIndex);
    f.Field("interactDistance", &LeverPuzzleLever::interactDistance);
    f.Field("leverHandle", &LeverPuzzleLever::leverHandle);
    f.Field("rotateDuration", &LeverPuzzleLever::rotateDuration);
    f.Field("fromX", &LeverPuzzleLever::fromX);
    f.Field("toX", &LeverPuzzleLever::toX);
    f.Field("leverSound", &LeverPuzzleLever::leverSound);
    f.State("isOn", &LeverPuzzleLever::isOn);
    f.State("isMoving", &LeverPuzzleLever::isMoving);
    f.Operation("Interact", &LeverPuzzleLever::Interact);
}

void LeverPuzzleLever::Start() {
    cam = Camera::Main();
    audioSource = TakeOrAddAudioSource(*this);
    // Puts the handle at the off angle so that it agrees with isOn, which starts false.
    if (SceneObject* handle = leverHandle.Get()) handle->GetTransform().SetLocalEulerAngles({fromX, 0, 0});
}

void LeverPuzzleLever::Update() {
    if (isMoving || PlayerControlBlocker::IsBlocked || PuzzleSolved()) return;
    Camera* camera = cam.Get();
    if (!camera || !Input::GetMouseButtonDown(0)) return;
    Transform& view = camera->GetTransform();
    RaycastHit hit;
    // The hit must be on this very object; a collider that belongs to a child object does not
    // count. The hit is read only after Raycast has returned true.
    if (Physics::Raycast(view.Position(), Normalized(view.Forward()), hit, interactDistance) &&
        &hit.collider->Object() == &Object())
        Interact();
}

void LeverPuzzleLever::Interact() {
    if (isMoving || PlayerControlBlocker::IsBlocked || PuzzleSolved()) return;
    StartRoutine(RotateLever(!isOn));
}

Routine LeverPuzzleLever::RotateLever(bool turnOn) {
    isMoving = true;
    if (leverSound && audioSource) audioSource->PlayOneShot(leverSound);
    // Starts from the configured angle, not from the handle's present one: with the defaults,
    // switching on runs from 45 to -45 degrees and switching off runs back.
    Quat start = Euler(turnOn ? fromX : toX, 0, 0);
    Quat end = Euler(turnOn ? toX : fromX, 0, 0);
    co_await Blend(rotateDuration, [this, start, end](float f) {
        if (SceneObject* handle = leverHandle.Get())
            handle->GetTransform().SetLocalRotation(Slerp(start, end, f));
    });
    if (SceneObject* handle = leverHandle.Get()) handle->GetTransform().SetLocalRotation(end);
    isMoving = false;
    // Settled before the report below, because a full but wrong sequence leads to ResetLever,
    // which sets isOn back to false.
    isOn = turnOn;
    if (ShutterPuzzleManager* manager = ShutterPuzzleManager::Instance) {
        if (turnOn)
            manager->RegisterLever(leverIndex, this);
        else
            manager->UnregisterLever(leverIndex, this);
    }
}

void LeverPuzzleLever::ResetLever() {
    isOn = false;
    if (SceneObject* handle = leverHandle.Get()) handle->GetTransform().SetLocalEulerAngles({fromX, 0, 0});
}

}  // namespace kv::game
