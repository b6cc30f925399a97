/*
 * Start raises the blocker and hands over to a routine that checks the button once per frame, then
 * frees the cursor and lowers the blocker.
 */
#include "game/flow/CursorEnabler.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace kv::game {

void CursorEnabler::Describe(Fields<CursorEnabler>& f) {
    f.Field("uiBlocker", &CursorEnabler::uiBlocker);
}

void CursorEnabler::Start() {
    if (SceneObject* blocker = uiBlocker.Get()) blocker->SetActive(true);
    StartRoutine(EnableCursorAfterRelease());
}

// If the button is already up, the loop is skipped and only the single extra frame passes.
Routine CursorEnabler::EnableCursorAfterRelease() {
    while (Input::GetMouseButton(0)) co_await NextFrame();
    co_await NextFrame();
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
    if (SceneObject* blocker = uiBlocker.Get()) blocker->SetActive(false);
}

}  // namespace kv::game
