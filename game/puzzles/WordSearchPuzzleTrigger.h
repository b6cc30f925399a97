// The usable safe door of the word search: forwards a use to the puzzle's controller, which sits
// elsewhere in the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv::game {

class CustomWordSearchController;

class WordSearchPuzzleTrigger : public Component, public IInteractable {
  public:
    Ref<CustomWordSearchController> targetPuzzle;

    static void Describe(Fields<WordSearchPuzzleTrigger>& f);

    void Interact() override;
};

}  // namespace kv::game
