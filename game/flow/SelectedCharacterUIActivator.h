// The main scene's player panel: shows the chosen character's name image and portrait and hides
// the others. Reads the choice in Start, after every Awake (so after the auto-setter's fallback).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace kv::game {

class SelectedCharacterUIActivator : public Component {
  public:
    std::vector<ObjectRef> nameObjects;       // in character order
    std::vector<ObjectRef> characterObjects;  // in character order

    static void Describe(Fields<SelectedCharacterUIActivator>& f);

    void Start() override;
};

}  // namespace kv::game
