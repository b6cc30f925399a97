/*
 * Connects a screen button to a padlock wheel once, at Start; if either is missing then, it logs a
 * warning and adds no handler.
 */
#include "game/puzzles/DigitSlotButton.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/puzzles/DigitSlot.h"

namespace kv::game {

void DigitSlotButton::Describe(Fields<DigitSlotButton>& f) {
    f.Field("targetSlot", &DigitSlotButton::targetSlot);
}

void DigitSlotButton::Start() {
    button = GetComponent<Button>();
    Button* b = button.Get();
    DigitSlot* slot = targetSlot.Get();
    if (!b || !slot) {
        Log::Warning(Name() + " - Button 또는 TargetSlot 연결이 누락됨");
        return;
    }
    Log::Info(Name() + " 버튼이 " + slot->Name() + " 슬롯과 연결됨");
    // The wheel is looked up afresh on each click, so a click does nothing once the reference is
    // empty.
    b->onClick.AddListener([this] {
        DigitSlot* target = targetSlot.Get();
        if (!target) return;
        Log::Info(Name() + " 버튼 눌림 → " + target->Name() + " 호출");
        target->RotateDigit();
    });
}

}  // namespace kv::game
