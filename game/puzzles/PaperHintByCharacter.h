// One paper that opens a different screen for each character (by the selected character index),
// with one back button shared by all of them. The body is frozen (a zero move, then disabled)
// while a screen is open; CloseHint, wired to the shared button, gives it back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

#include <vector>

namespace kv {
class AudioClip;
class AudioSource;
class CharacterController;
}  // namespace kv

namespace kv::game {

class PaperHintByCharacter : public Component, public IInteractable {
  public:
    std::vector<ObjectRef> hintUIObjects;  // one screen per character index, 0 to 6
    ObjectRef backToMapButton;             // shown with any screen
    AudioClip* openHintSound = nullptr;

    static void Describe(Fields<PaperHintByCharacter>& f);

    void Start() override;
    // Refused while the player is blocked.
    void Interact() override;
    void CloseHint();

  private:
    AudioSource* audioSource = nullptr;
    ObjectRef currentActiveUI;            // the screen shown now, or none
    Ref<CharacterController> controller;  // the player's body, found at Start
};

}  // namespace kv::game
