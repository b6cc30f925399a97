/*
 * Opens two doors together, once, on a shared timer. Start turns the configured angles into
 * quaternions and puts both doors in their starting pose, OnTriggerEnter sets hasOpened, and from
 * then on Update turns the doors until the timer reaches openDuration. hasOpened is never cleared,
 * so later entries do nothing.
 */
#include "game/world/AutoOpenDoubleDoor.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/player/AudioSourceSetup.h"

namespace kv::game {

void AutoOpenDoubleDoor::Describe(Fields<AutoOpenDoubleDoor>& f) {
    f.Field("playerTag", &AutoOpenDoubleDoor::playerTag);
    f.Field("doorA", &AutoOpenDoubleDoor::doorA);
    f.Field("fromRotationA", &AutoOpenDoubleDoor::fromRotationA);
    f.Field("toRotationA", &AutoOpenDoubleDoor::toRotationA);
    f.Field("doorB", &AutoOpenDoubleDoor::doorB);
    f.Field("fromRotationB", &AutoOpenDoubleDoor::fromRotationB);
    f.Field("toRotationB", &AutoOpenDoubleDoor::toRotationB);
    f.Field("openDuration", &AutoOpenDoubleDoor::openDuration);
    f.Field("openSound", &AutoOpenDoubleDoor::openSound);
    f.State("hasOpened", &AutoOpenDoubleDoor::hasOpened);
    f.State("timer", &AutoOpenDoubleDoor::timer);
    f.State("startRotA", &AutoOpenDoubleDoor::startRotA);
    f.State("endRotA", &AutoOpenDoubleDoor::endRotA);
    f.State("startRotB", &AutoOpenDoubleDoor::startRotB);
    f.State("endRotB", &AutoOpenDoubleDoor::endRotB);
    f.State("audioSource", &AutoOpenDoubleDoor::audioSource);
}

void AutoOpenDoubleDoor::Start() {
    // The angles are converted once here, so changing the Euler fields afterwards has no effect on
    // the swing.
    startRotA = Euler(fromRotationA);
    endRotA = Euler(toRotationA);
    startRotB = Euler(fromRotationB);
    endRotB = Euler(toRotationB);
    // Either door may be missing; the other still works. The rotation a door was placed with in
    // the scene is overwritten.
    if (SceneObject* a = doorA.Get()) a->GetTransform().SetRotation(startRotA);
    if (SceneObject* b = doorB.Get()) b->GetTransform().SetRotation(startRotB);
    // A source of its own beside any other, left non-positional: the sound is the opening's alone.
    audioSource = AddAudioSource(*this, 0);
}

void AutoOpenDoubleDoor::OnTriggerEnter(Collider& other) {
    if (hasOpened || !other.Object().CompareTag(playerTag)) return;
    timer = 0;
    hasOpened = true;
    if (openSound && audioSource) {
        audioSource->clip = openSound;
        audioSource->Play();
    }
    Log::Info("양쪽 문 열림: " + other.Object().Name());
}

void AutoOpenDoubleDoor::Update() {
    if (!hasOpened || timer >= openDuration) return;
    timer += Time::DeltaTime();
    // With openDuration 2, half a second gives 0.25. A last frame that overshoots, say to 2.01, is
    // clamped to 1, so the doors land exactly on their end rotations before the check above stops
    // further updates.
    float p = Clamp01(timer / openDuration);
    if (SceneObject* a = doorA.Get()) a->GetTransform().SetRotation(Slerp(startRotA, endRotA, p));
    if (SceneObject* b = doorB.Get()) b->GetTransform().SetRotation(Slerp(startRotB, endRotB, p));
}

}  // namespace kv::game
