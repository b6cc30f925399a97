// Button targets on the pause menu's root: panel switching and the two menu actions, all handed
// to the scene's GamePauseManager.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class GamePauseManager;

class EscPanelUIManager : public Component {
  public:
    Ref<GamePauseManager> pauseManager;

    static void Describe(Fields<EscPanelUIManager>& f);

    void ShowMainPanel();
    void ShowOptionsPanel();
    void ShowManualPanel();
    void ResumeGame();
    void BackToMainMenu();
};

}  // namespace kv::game
