// A one-way door: the first use aims it at openAngleY (added to its Y angle, or as its Y angle) and
// the eased swing takes it there; it never closes and makes no sound. Not placed in the game's scenes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv::game {

class InteractableDoor : public Component, public IInteractable {
public:
    float openAngleY = 90;             // degrees
    float openSpeed = 2;               // eased-swing rate per second
    bool addToCurrentRotation = true;  // false: openAngleY is the absolute Y angle

    static void Describe(Fields<InteractableDoor>& f);

    void Update() override;
    void Interact() override;  // no blocking check; once only

private:
    bool isOpened = false;
    Quat targetRotation{kIdentity};
};

}  // namespace kv::game
