// The glass case: used while the crowbar is held, it is replaced by its broken twin (this object
// deactivated, targetToActivate activated); otherwise a fail sound. The crowbar is kept.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"
#include "game/player/ItemType.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class ClickToSwap : public Component, public IInteractable {
public:
    ObjectRef targetToActivate;  // the broken case
    AudioClip* failSound = nullptr;

    static void Describe(Fields<ClickToSwap>& f);

    void Start() override;
    // No blocking check of its own; a missing inventory counts as no crowbar.
    void Interact() override;

private:
    ItemType requiredItem = ItemType::CrowBar;  // fixed: run-time state, not a setting
    Ref<AudioSource> audioSource;
};

}  // namespace kv::game
