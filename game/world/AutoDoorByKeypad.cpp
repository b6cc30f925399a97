/*
 * Keeps two paths apart: a click through Interact can only rattle the door, while OpenByKeypad
 * swings it. Both share isOpen, which ends either path once set, and the movements themselves run
 * as routines from the shared motion helpers.
 */
#include "game/world/AutoDoorByKeypad.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/world/CDCollectorManager.h"
#include "game/world/Motions.h"

namespace kv::game {

void AutoDoorByKeypad::Describe(Fields<AutoDoorByKeypad>& f) {
    f.Field("openAngleY", &AutoDoorByKeypad::openAngleY);
    f.Field("openSpeed", &AutoDoorByKeypad::openSpeed);
    f.Field("doorOpenClip", &AutoDoorByKeypad::doorOpenClip);
    f.Field("doorLockedClip", &AutoDoorByKeypad::doorLockedClip);
    f.State("audioSource", &AutoDoorByKeypad::audioSource);
    f.State("isOpen", &AutoDoorByKeypad::isOpen);
    f.State("isRattling", &AutoDoorByKeypad::isRattling);
    f.Operation("OpenByKeypad", &AutoDoorByKeypad::OpenByKeypad);
}

void AutoDoorByKeypad::Start() { audioSource = TakeOrAddAudioSource(*this); }

void AutoDoorByKeypad::Interact() {
    // isRattling keeps clicks from stacking rattles and locked sounds; this class only hands the
    // flag to Rattle and reads it here.
    if (isOpen || PlayerControlBlocker::IsBlocked || isRattling) return;
    PlayOneShot(audioSource, doorLockedClip);
    StartRoutine(Rattle(&Object(), isRattling));
}

void AutoDoorByKeypad::OpenByKeypad() {
    if (isOpen) return;
    // Set before the swing starts, so a repeated code or a click during the swing does nothing.
    isOpen = true;
    PlayOneShot(audioSource, doorOpenClip);
    if (CDCollectorManager* collector = CDCollectorManager::Instance.Get())
        if (SceneObject* root = collector->cdStatusUIRoot.Get()) root->SetActive(false);
    // At the default speed of 2 the 90 degrees take half a second.
    StartRoutine(TimedSwing(&Object(), openAngleY, openSpeed));
}

}  // namespace kv::game
