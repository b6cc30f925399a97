/*
 * Forwards the menu's button presses to the GamePauseManager in pauseManager. The three Show
 * methods take the target panel from the manager's own fields and pass it back to its ShowPanel,
 * so this class keeps no panel references or state. Without a manager each call does nothing.
 */
#include "game/flow/EscPanelUIManager.h"

#include "game/flow/GamePauseManager.h"

namespace kv::game {

void EscPanelUIManager::Describe(Fields<EscPanelUIManager>& f) {
    f.Field("pauseManager", &EscPanelUIManager::pauseManager);
    f.Operation("ShowMainPanel", &EscPanelUIManager::ShowMainPanel);
    f.Operation("ShowOptionsPanel", &EscPanelUIManager::ShowOptionsPanel);
    f.Operation("ShowManualPanel", &EscPanelUIManager::ShowManualPanel);
    f.Operation("ResumeGame", &EscPanelUIManager::ResumeGame);
    f.Operation("BackToMainMenu", &EscPanelUIManager::BackToMainMenu);
}

void EscPanelUIManager::ShowMainPanel() {
    // If the manager has no main panel, ShowPanel receives null and leaves all three panels
    // hidden.
    if (GamePauseManager* m = pauseManager.Get()) m->ShowPanel(m->mainPanel.Get());
}

void EscPanelUIManager::ShowOptionsPanel() {
    if (GamePauseManager* m = pauseManager.Get()) m->ShowPanel(m->optionsPanel.Get());
}

void EscPanelUIManager::ShowManualPanel() {
    if (GamePauseManager* m = pauseManager.Get()) m->ShowPanel(m->manualPanel.Get());
}

void EscPanelUIManager::ResumeGame() {
    if (GamePauseManager* m = pauseManager.Get()) m->ResumeGame();
}

void EscPanelUIManager::BackToMainMenu() {
    if (GamePauseManager* m = pauseManager.Get()) m->BackToMainMenu();
}

}  // namespace kv::game
