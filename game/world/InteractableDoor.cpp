/*
 * The first use computes targetRotation from the pose at that moment and sets isOpened; from then
 * on Update eases the door towards it.
 */
#include "game/world/InteractableDoor.h"

#include "engine/core/Log.h"
#include "game/world/Motions.h"

namespace kv::game {

void InteractableDoor::Describe(Fields<InteractableDoor>& f) {
    f.Field("openAngleY", &InteractableDoor::openAngleY);
    f.Field("openSpeed", &InteractableDoor::openSpeed);
    f.Field("addToCurrentRotation", &InteractableDoor::addToCurrentRotation);
    f.State("isOpened", &InteractableDoor::isOpened);
    f.State("targetRotation", &InteractableDoor::targetRotation);
}

void InteractableDoor::Interact() {
    if (isOpened) return;
    targetRotation = YawedEuler(GetTransform().Rotation(), openAngleY, addToCurrentRotation);
    isOpened = true;
    Log::Info("문이 열립니다");
}

void InteractableDoor::Update() {
    // Before the first use targetRotation is still the identity, and easing without this check
    // would turn the door there.
    if (isOpened) EaseTowards(GetTransform(), targetRotation, openSpeed);
}

}  // namespace kv::game
