/*
 * Picks the picture of a hint screen on activation and closes the screen on request. OnEnable runs
 * the choice anew, so a changed character selection shows the next time the screen opens.
 */
#include "game/puzzles/HintUIController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/flow/SelectedCharacterManager.h"
#include "game/player/CloseUp.h"

namespace kv::game {

void HintUIController::Describe(Fields<HintUIController>& f) {
    f.Field("targetHintUI", &HintUIController::targetHintUI);
    f.Field("hintImage", &HintUIController::hintImage);
    f.Field("characterHintSprites", &HintUIController::characterHintSprites);
    f.Operation("ShowHintForSelectedCharacter", &HintUIController::ShowHintForSelectedCharacter);
    f.Operation("CloseHint", &HintUIController::CloseHint);
}

void HintUIController::OnEnable() {
    ShowHintForSelectedCharacter();
}

void HintUIController::ShowHintForSelectedCharacter() {
    Image* image = hintImage.Get();
    if (!image || characterHintSprites.empty()) return;
    // A single picture needs no index, so this case works even without a SelectedCharacterManager.
    if (characterHintSprites.size() == 1) {
        image->sprite = characterHintSprites.front();
        return;
    }
    // Without a holder of the choice the picture stays as the scene set it.
    SelectedCharacterManager* selection = SelectedCharacterManager::Instance;
    if (!selection) return;
    int i = selection->selectedCharacterIndex;
    // The range is checked before the entry is read. A negative index, one past the end or an
    // empty entry leaves the previous picture in place and logs a warning; with three sprites, 0
    // to 2 are in range.
    if (i >= 0 && i < static_cast<int>(characterHintSprites.size()) &&
        characterHintSprites[static_cast<size_t>(i)]) {
        image->sprite = characterHintSprites[static_cast<size_t>(i)];
        return;
    }
    Log::Warning("[HintUIController] 인덱스 " + std::to_string(i) +
                 "에 해당하는 힌트 이미지가 없거나 null입니다.");
}

void HintUIController::CloseHint() {
    SceneObject* target = targetHintUI.Get();
    (target ? target : &Object())->SetActive(false);
    LeaveCloseUp();
}

}  // namespace kv::game
