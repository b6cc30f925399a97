// The main scene's fallback for being started on its own: when no SelectedCharacterManager exists
// it creates one (surviving scene loads) with character 0 and says so in the log. In the normal
// flow the selection scene's manager exists and nothing happens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class SelectedCharacterAutoSetter : public Component {
  public:
    static void Describe(Fields<SelectedCharacterAutoSetter>&) {}
    void Awake() override;
};

}  // namespace kv::game
