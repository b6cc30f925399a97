/*
 * Start saves the closed pose and derives the open one from it, Interact picks which of the two is
 * the target, and Update eases towards that target every frame. Start has to come first, because
 * the three rotations are identity until then. isOpened tells where the latest use aimed the door,
 * not that it has arrived.
 */
#include "game/world/InteractableDrawer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/player/AudioSourceSetup.h"
#include "game/world/Motions.h"

namespace kv::game {

void InteractableDrawer::Describe(Fields<InteractableDrawer>& f) {
    f.Field("openAngleY", &InteractableDrawer::openAngleY);
    f.Field("openSpeed", &InteractableDrawer::openSpeed);
    f.Field("openSound", &InteractableDrawer::openSound);
    f.Field("closeSound", &InteractableDrawer::closeSound);
    f.State("audioSource", &InteractableDrawer::audioSource);
    f.State("isOpened", &InteractableDrawer::isOpened);
    f.State("targetRotation", &InteractableDrawer::targetRotation);
    f.State("closedRotation", &InteractableDrawer::closedRotation);
    f.State("openedRotation", &InteractableDrawer::openedRotation);
}

void InteractableDrawer::Start() {
    closedRotation = GetTransform().Rotation();
    // Derived from the saved closed pose, so repeated uses do not add up: a closed Y of 20 always
    // pairs with an open Y of -80 at the default angle.
    openedRotation = YawedEuler(closedRotation, openAngleY);
    targetRotation = closedRotation;
    audioSource = RequireAudioSource(*this);
}

void InteractableDrawer::Update() { EaseTowards(GetTransform(), targetRotation, openSpeed); }

void InteractableDrawer::Interact() {
    bool wasOpen = isOpened;
    targetRotation = wasOpen ? closedRotation : openedRotation;
    PlayOneShot(audioSource, wasOpen ? closeSound : openSound);
    isOpened = !wasOpen;
    Log::Info(isOpened ? "서랍이 열렸습니다" : "서랍이 닫혔습니다");
}

}  // namespace kv::game
