/*
 * Update eases the door towards targetRotation every frame, so Interact opens it merely by
 * changing that target. FinishOpening, started by the same use, turns isOpening into isOpened
 * after a fixed wait, not on reaching the angle. isRattling, isOpening and isOpened hold back both
 * uses and the look check, while isLookingAt remembers that the look check raised the notice.
 * Start must run before the first Update, since the target is the identity rotation until then.
 */
#include "game/world/DrawerNeedDriver.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/InventoryManager.h"
#include "game/player/LookAtText.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/world/Motions.h"

namespace kv::game {
namespace {

void SetActive(const ObjectRef& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

bool HoldsDriver() {
    InventoryManager* inventory = InventoryManager::Instance.Get();
    return inventory && inventory->HasItem(ItemType::Driver);
}

}  // namespace

void DrawerNeedDriver::Describe(Fields<DrawerNeedDriver>& f) {
    f.Field("openAngleY", &DrawerNeedDriver::openAngleY);
    f.Field("openSpeed", &DrawerNeedDriver::openSpeed);
    f.Field("drawerOpenSound", &DrawerNeedDriver::drawerOpenSound);
    f.Field("drawerLockedSound", &DrawerNeedDriver::drawerLockedSound);
    f.Field("needDriverUI", &DrawerNeedDriver::needDriverUI);
    f.State("closedRotation", &DrawerNeedDriver::closedRotation);
    f.State("openedRotation", &DrawerNeedDriver::openedRotation);
    f.State("targetRotation", &DrawerNeedDriver::targetRotation);
    f.State("audioSource", &DrawerNeedDriver::audioSource);
    f.State("isOpened", &DrawerNeedDriver::isOpened);
    f.State("isRattling", &DrawerNeedDriver::isRattling);
    f.State("isOpening", &DrawerNeedDriver::isOpening);
    f.State("isLookingAt", &DrawerNeedDriver::isLookingAt);
}

void DrawerNeedDriver::Start() {
    closedRotation = GetTransform().Rotation();
    // Both poses are fixed once from the starting pose: a closed Y of 30 with openAngleY -90 gives
    // an open Y of -60.
    openedRotation = YawedEuler(closedRotation, openAngleY);
    targetRotation = closedRotation;
    audioSource = RequireAudioSource(*this);
    SetActive(needDriverUI, false);
}

void DrawerNeedDriver::Update() {
    // Also runs during a rattle. Rattle sets its angles from its own saved start rotation, so the
    // easing does not accumulate against it.
    EaseTowards(GetTransform(), targetRotation, openSpeed);
    if (isOpened) {
        if (SceneObject* ui = needDriverUI.Get(); ui && ui->ActiveSelf()) ui->SetActive(false);
        return;
    }
    CheckLook();
}

void DrawerNeedDriver::CheckLook() {
    if (isRattling || isOpening) return;
    bool onThis = false;
    RaycastHit hit;
    if (Camera* camera = Camera::Main()) {
        Transform& view = camera->GetTransform();
        // The first thing the ray strikes decides, so an object in front hides the door. The
        // search goes up through the parents, which lets a child collider of the door count as the
        // door.
        if (Physics::Raycast(view.Position(), Normalized(view.Forward()), hit, kLookReach,
                             Layers::kAllButIgnoreRaycast))
            onThis = hit.collider->Object().GetComponentInParent<DrawerNeedDriver>() == this;
    }
    if (onThis) {
        bool driver = HoldsDriver();
        // Acts only on a change: the notice goes up on the first look without a driver, and comes
        // down if one is picked up while still looking.
        if (!driver && !isLookingAt) {
            SetActive(needDriverUI, true);
            isLookingAt = true;
        } else if (driver && isLookingAt) {
            SetActive(needDriverUI, false);
            isLookingAt = false;
        }
    } else if (isLookingAt && needDriverUI) {
        SetActive(needDriverUI, false);
        isLookingAt = false;
    }
}

void DrawerNeedDriver::Interact() {
    if (isOpened || isRattling || isOpening || PlayerControlBlocker::IsBlocked) return;
    if (HoldsDriver()) {
        PlayOneShot(audioSource, drawerOpenSound);
        SetActive(needDriverUI, false);
        // Set before the routine's wait, so a second use in that time cannot start another
        // FinishOpening.
        isOpening = true;
        targetRotation = openedRotation;
        StartRoutine(FinishOpening());
        return;
    }
    PlayOneShot(audioSource, drawerLockedSound);
    StartRoutine(Rattle(&Object(), isRattling));
}

Routine DrawerNeedDriver::FinishOpening() {
    // The swing is not quite done by then. At openSpeed 2 roughly 13% of a 90 degree turn, about
    // 12 degrees, is left after one second, and Update goes on closing that gap.
    co_await Seconds(kFinishSeconds);
    isOpening = false;
    isOpened = true;
    SetActive(needDriverUI, false);
    if (LookAtText* prompt = GetComponent<LookAtText>()) {
        prompt->HidePrompt();
        prompt->isDisabled = true;
    }
}

}  // namespace kv::game
