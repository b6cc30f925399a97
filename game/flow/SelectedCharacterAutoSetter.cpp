/*
 * Makes sure a character choice exists by the end of Awake, leaving an existing manager and its
 * value alone.
 */
#include "game/flow/SelectedCharacterAutoSetter.h"

#include "engine/core/Log.h"
#include "game/flow/SelectedCharacterManager.h"

namespace kv::game {

void SelectedCharacterAutoSetter::Awake() {
    if (SelectedCharacterManager::Instance) return;
    Log::Warning("[AutoSetter] SelectedCharacterManager가 없어서 임의로 생성하고 0번 캐릭터를 선택합니다.");
    SelectedCharacterManager::CreateSurviving()->selectedCharacterIndex = 0;
}

}  // namespace kv::game
