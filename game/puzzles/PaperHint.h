// A usable thing in the world (a paper, a map, a key card, a CD piece, an ending door) that opens a
// full-screen hint screen and holds the player still through the control lock. The screen closes
// itself (HintUIController::CloseHint on its back button); the thing can be used again afterwards.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class PaperHint : public Component, public IInteractable {
  public:
    ObjectRef hintUIObject;  // the screen to show; nothing happens without one
    AudioClip* openHintSound = nullptr;

    static void Describe(Fields<PaperHint>& f);

    void Start() override;
    // Refused while the player is blocked, so no second hint opens over the first.
    void Interact() override;

  private:
    AudioSource* audioSource = nullptr;
};

}  // namespace kv::game
