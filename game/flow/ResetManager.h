// The main scene's reset for a return to the title through the pause menu: clears the chosen
// character, puts the player's mouse sensitivity back and sets the master volume back (the one
// setting that outlives the scene change). Not persistent: each visit brings its own Instance.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class SimpleFirstPersonController;

class ResetManager : public Component {
  public:
    static Ref<ResetManager> Instance;  // the current main scene's, or null

    Ref<SimpleFirstPersonController> playerController;
    float defaultSensitivity = 1;
    float defaultVolume = 1;

    static void Describe(Fields<ResetManager>& f);

    void Awake() override;
    void OnDestroy() override;

    void ResetGame();
};

}  // namespace kv::game
