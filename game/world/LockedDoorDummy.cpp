/*
 * An accepted use plays doorLockedClip and starts Rattle, which holds isRattling while it runs so
 * that uses in the meantime are dropped.
 */
#include "game/world/LockedDoorDummy.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/world/Motions.h"

namespace kv::game {

void LockedDoorDummy::Describe(Fields<LockedDoorDummy>& f) {
    f.Field("doorLockedClip", &LockedDoorDummy::doorLockedClip);
    f.State("audioSource", &LockedDoorDummy::audioSource);
    f.State("isRattling", &LockedDoorDummy::isRattling);
}

void LockedDoorDummy::Start() {
    audioSource = TakeOrAddAudioSource(*this);
    if (audioSource) audioSource->spatialBlend = 1;
}

void LockedDoorDummy::Interact() {
    // Overlapping rattles would go wrong: the second would save a tilted pose as its start and
    // could leave the door there.
    if (isRattling || PlayerControlBlocker::IsBlocked) return;
    PlayOneShot(audioSource, doorLockedClip);
    StartRoutine(Rattle(&Object(), isRattling));
}

}  // namespace kv::game
