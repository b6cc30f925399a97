/*
 * Switches a list of prompt objects on and off together, starting with all of them hidden.
 */
#include "game/player/LookAtText.h"

#include "engine/core/Log.h"
#include "game/player/PlayerControlBlocker.h"

namespace kv::game {

void LookAtText::Describe(Fields<LookAtText>& f) {
    f.Field("promptUIs", &LookAtText::promptUIs);
    f.Field("isDisabled", &LookAtText::isDisabled);
    f.Operation("ShowPrompt", &LookAtText::ShowPrompt);
    f.Operation("HidePrompt", &LookAtText::HidePrompt);
}

// Hides the prompts whatever state the scene saved them in; an empty list only earns a warning,
// and later calls then do nothing.
void LookAtText::Start() {
    for (auto& ui : promptUIs)
        if (SceneObject* o = ui.Get()) o->SetActive(false);
    if (promptUIs.empty()) Log::Warning("[LookAtText] promptUI가 하나도 할당되지 않았습니다: " + Name());
}

void LookAtText::ShowPrompt() {
    if (PlayerControlBlocker::IsBlocked || isDisabled) return;
    for (auto& ui : promptUIs)
        if (SceneObject* o = ui.Get()) o->SetActive(true);
}

// Checks neither the control lock nor isDisabled, so a prompt already on screen can still be taken
// down after either is set.
void LookAtText::HidePrompt() {
    for (auto& ui : promptUIs)
        if (SceneObject* o = ui.Get()) o->SetActive(false);
}

}  // namespace kv::game
