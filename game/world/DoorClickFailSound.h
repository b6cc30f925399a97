// The locked sound of the door the electric box slides open: plays its clip on a use until the
// linked MoveOnClick has moved (never over itself), then stays silent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"
#include "game/world/MoveOnClick.h"

namespace kv::game {

class DoorClickFailSound : public Component, public IInteractable {
public:
    AudioClip* failClip = nullptr;
    Ref<MoveOnClick> linkedButton;  // its move opens the door

    static void Describe(Fields<DoorClickFailSound>& f);

    void Start() override;
    void Interact() override;

private:
    Ref<AudioSource> audioSource;
};

}  // namespace kv::game
