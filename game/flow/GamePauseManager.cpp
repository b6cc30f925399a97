#include "game/flow/GamePauseManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/flow/ResetManager.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/presentation/ButtonScaleAndFadeEffect.h"

namespace kv::game {

void GamePauseManager::Describe(Fields<GamePauseManager>& f) {
    f.Field("escPanel", &GamePauseManager::escPanel);
    f.Field("mainPanel", &GamePauseManager::mainPanel);
    f.Field("optionsPanel", &GamePauseManager::optionsPanel);
    f.Field("manualPanel", &GamePauseManager::manualPanel);
    f.State("isPaused", &GamePauseManager::isPaused);
    f.State("wasBlockedBeforePause", &GamePauseManager::wasBlockedBeforePause);
    f.Operation("PauseGame", &GamePauseManager::PauseGame);
    f.Operation("ResumeGame", &GamePauseManager::ResumeGame);
    f.Operation("BackToMainMenu", &GamePauseManager::BackToMainMenu);
    f.Operation("ShowPanel", &GamePauseManager::ShowPanel);
}

void GamePauseManager::Update() {
    const bool toggle = Input::GetKeyDown(KeyCode::Tab) || Input::GetKeyDown(KeyCode::Escape) ||
                        Input::GetPadButtonDown(PadButton::Start) ||
                        Input::GetPadButtonDown(PadButton::Select);
    if (toggle) {
        if (isPaused)
            ResumeGame();
        else if (MenuCanShow())
            PauseGame();
        return;
    }
    // The window lost the focus (another window on top, alt-tab): pause as Tab would, so that
    // nothing runs on behind it. Coming back leaves the menu open for the player to resume.
    if (Input::FocusLost() && !isPaused && MenuCanShow()) PauseGame();
}

// While a cut scene has switched the interface off (the endings do), a menu opened now would freeze
// the game behind a picture with no menu on it: Tab waits until the interface is back.
bool GamePauseManager::MenuCanShow() const {
    SceneObject* menu = escPanel.Get();
    SceneObject* parent = menu ? menu->Parent() : nullptr;
    return !parent || parent->ActiveInHierarchy();
}

void GamePauseManager::PauseGame() {
    isPaused = true;
    Time::SetTimeScale(0);
    if (SceneObject* menu = escPanel.Get()) menu->SetActive(true);
    ShowPanel(mainPanel.Get());
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
    wasBlockedBeforePause = PlayerControlBlocker::IsBlocked;
    PlayerControlBlocker::IsBlocked = true;
    for (AudioSource* source : AudioSource::AllActive())
        if (source->IsPlaying()) source->Pause();
}

void GamePauseManager::ResumeGame() {
    isPaused = false;
    Time::SetTimeScale(1);
    if (SceneObject* menu = escPanel.Get()) menu->SetActive(false);
    // A puzzle or popup that had blocked the player is still open and keeps the cursor free.
    if (!wasBlockedBeforePause) {
        Cursor::SetLockState(CursorLockMode::Locked);
        Cursor::SetVisible(false);
    }
    PlayerControlBlocker::IsBlocked = wasBlockedBeforePause;
    // Also sources paused for another reason before the menu opened: they resume too.
    for (AudioSource* source : AudioSource::AllActive()) source->UnPause();
}

void GamePauseManager::BackToMainMenu() {
    Time::SetTimeScale(1);
    if (ResetManager* reset = ResetManager::Instance.Get()) reset->ResetGame();
    SceneManager::LoadScene(kMainMenuScene);
}

void GamePauseManager::ShowPanel(SceneObject* target) {
    for (const ObjectRef* panel : {&mainPanel, &optionsPanel, &manualPanel})
        if (SceneObject* p = panel->Get()) p->SetActive(false);
    if (target) target->SetActive(true);
    ResetAllButtonStates(target);
}

void GamePauseManager::ResetAllButtonStates(SceneObject* panel) {
    EventSystem::SetSelectedObject(nullptr);
    if (!panel) return;
    for (Selectable* selectable : panel->GetComponentsInChildren<Selectable>(true)) {
        PointerEventData exit;
        selectable->OnPointerExit(exit);
    }
    for (ButtonScaleAndFadeEffect* effect : panel->GetComponentsInChildren<ButtonScaleAndFadeEffect>(true))
        effect->ResetToNormal();
}

}  // namespace kv::game
