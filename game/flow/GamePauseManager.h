// The main scene's pause menu: Tab (at any moment, also over a puzzle) freezes the game (time
// scale 0), blocks the player, frees the cursor, pauses the playing sounds and opens the menu on
// its main panel; Tab again or "Resume Game" undoes it, restoring the control lock and cursor it
// found. Esc and the gamepad's Start or Select do exactly what Tab does; the window losing the
// focus opens the menu as Tab would (not while it is open or an ending has the screen), and only
// the player closes it again. "Back to Main Menu" resets the run's settings through ResetManager and loads the title.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class GamePauseManager : public Component {
  public:
    // ----- Panels
    ObjectRef escPanel;  // the menu root, inactive at scene start
    ObjectRef mainPanel;
    ObjectRef optionsPanel;
    ObjectRef manualPanel;

    static constexpr const char* kMainMenuScene = "01 MAIN MENU";

    static void Describe(Fields<GamePauseManager>& f);

    void Update() override;

    void PauseGame();
    void ResumeGame();
    void BackToMainMenu();
    // Shows `target` alone among the three panels, its buttons in their normal look.
    void ShowPanel(SceneObject* target);

    bool IsPaused() const { return isPaused; }

  private:
    void ResetAllButtonStates(SceneObject* panel);
    bool MenuCanShow() const;

    bool isPaused = false;
    bool wasBlockedBeforePause = false;  // the control lock as the pause found it
};

}  // namespace kv::game
