/*
 * A use starts a Slide routine and latches hasMoved at once, so IsMoved turns true when the
 * movement begins, not when it ends. Start settles the default target and the audio source
 * beforehand.
 */
#include "game/world/MoveOnClick.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/LookAtText.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/world/Motions.h"

namespace kv::game {

void MoveOnClick::Describe(Fields<MoveOnClick>& f) {
    f.Field("targetToMove", &MoveOnClick::targetToMove);
    f.Field("moveDistanceX", &MoveOnClick::moveDistanceX);
    f.Field("moveDuration", &MoveOnClick::moveDuration);
    f.Field("moveSound", &MoveOnClick::moveSound);
    f.State("audioSource", &MoveOnClick::audioSource);
    f.State("hasMoved", &MoveOnClick::hasMoved);
}

void MoveOnClick::Start() {
    if (!targetToMove) targetToMove = &Object();
    audioSource = TakeOrAddAudioSource(*this);
}

void MoveOnClick::Interact() {
    if (PlayerControlBlocker::IsBlocked) return;
    if (LookAtText* prompt = GetComponent<LookAtText>()) {
        prompt->HidePrompt();
        prompt->isDisabled = true;
    }
    // Slide measures from the position at which it starts, so without this latch a second use
    // would carry the target on, for example to 4 units instead of 2.
    if (hasMoved) return;
    StartRoutine(Slide(targetToMove, moveDistanceX, moveDuration));
    PlayOneShot(audioSource, moveSound);
    hasMoved = true;
}

}  // namespace kv::game
