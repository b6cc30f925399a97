// A door that never opens: every click rattles it with the locked sound. Not placed in the game's
// scenes; kept for scene makers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class LockedDoorDummy : public Component, public IInteractable {
public:
    AudioClip* doorLockedClip = nullptr;

    static void Describe(Fields<LockedDoorDummy>& f);

    void Start() override;
    void Interact() override;

private:
    Ref<AudioSource> audioSource;
    bool isRattling = false;
};

}  // namespace kv::game
