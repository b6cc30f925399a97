/*
 * Answers a use with either a one-time swing of the door or a refusal sound, as isCorrectBox
 * decides. Interact sets isOpened and starts OpenSafe, which turns this object's own transform.
 */
#include "game/puzzles/SafeBox.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/world/Blend.h"

namespace kv::game {

void SafeBox::Describe(Fields<SafeBox>& f) {
    f.Field("isCorrectBox", &SafeBox::isCorrectBox);
    f.Field("openAngleZ", &SafeBox::openAngleZ);
    f.Field("openSpeed", &SafeBox::openSpeed);
    f.Field("openSound", &SafeBox::openSound);
    f.Field("wrongSound", &SafeBox::wrongSound);
    f.State("isOpened", &SafeBox::isOpened);
    f.Operation("Interact", &SafeBox::Interact);
}

void SafeBox::Start() {
    audioSource = TakeOrAddAudioSource(*this);
}

void SafeBox::Interact() {
    if (isOpened || PlayerControlBlocker::IsBlocked) return;
    if (isCorrectBox) {
        // Set before the swing starts, so a use during the swing is refused too.
        isOpened = true;
        PlaySound(openSound);
        StartRoutine(OpenSafe());
    } else {
        PlaySound(wrongSound);
    }
}

void SafeBox::PlaySound(AudioClip* clip) {
    if (clip && audioSource) audioSource->PlayOneShot(clip);
}

Routine SafeBox::OpenSafe() {
    Transform& door = GetTransform();
    Quat start = door.Rotation();
    Vec3 euler = door.EulerAngles();
    // The turn is added to the present world angles: a door at Z 10 with openAngleZ -90 ends at
    // -80.
    Quat end = Euler(euler.x, euler.y, euler.z + openAngleZ);
    // Speed is the inverse of time, so 2 gives a swing of 0.5 seconds; openSpeed must not be zero.
    float duration = 1 / openSpeed;
    co_await Blend(duration, [&door, start, end](float f) { door.SetRotation(Slerp(start, end, f)); });
    door.SetRotation(end);
}

}  // namespace kv::game
