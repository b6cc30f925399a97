/*
 * Plays failClip on a use unless player controls are blocked, the linked button has moved, or the
 * source is missing or busy. It keeps no progress of its own and asks the button afresh on each
 * use.
 */
#include "game/world/DoorClickFailSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/PlayerControlBlocker.h"

namespace kv::game {

void DoorClickFailSound::Describe(Fields<DoorClickFailSound>& f) {
    f.Field("failClip", &DoorClickFailSound::failClip);
    f.Field("linkedButton", &DoorClickFailSound::linkedButton);
    f.State("audioSource", &DoorClickFailSound::audioSource);
}

void DoorClickFailSound::Start() { audioSource = TakeOrAddAudioSource(*this); }

void DoorClickFailSound::Interact() {
    if (PlayerControlBlocker::IsBlocked) return;
    // An unset linkedButton counts as not moved, so the sound then goes on for good.
    if (MoveOnClick* button = linkedButton.Get(); button && button->IsMoved()) return;
    if (!failClip || !audioSource || audioSource->IsPlaying()) return;
    audioSource->PlayOneShot(failClip);
}

}  // namespace kv::game
