/*
 * Update writes at most one debug line per frame: it tries the mouse buttons first, then keys,
 * then Space, and stops at the first match.
 */
#include "game/player/InputBlockerByObject.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace kv::game {

void InputBlockerByObject::Describe(Fields<InputBlockerByObject>& f) {
    f.Field("blockerObject", &InputBlockerByObject::blockerObject);
    f.Field("blockMouseClick", &InputBlockerByObject::blockMouseClick);
    f.Field("blockKeyInput", &InputBlockerByObject::blockKeyInput);
}

void InputBlockerByObject::Update() {
    SceneObject* blocker = blockerObject.Get();
    if (blocker && blocker->ActiveInHierarchy()) {
        if (blockMouseClick && (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1))) {
            Log::Debug("마우스 클릭 차단됨");
            return;
        }
        if (blockKeyInput && Input::AnyKeyDown()) {
            Log::Debug("키 입력 차단됨");
            return;
        }
    }
    // Reached when the blocker is missing or inactive, or when neither check above matched. With
    // blockKeyInput off, Space can therefore be logged here even while the blocker is active.
    if (Input::GetKeyDown(KeyCode::Space)) Log::Debug("스페이스 입력됨 (차단되지 않음)");
}

}  // namespace kv::game
