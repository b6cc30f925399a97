/*
 * Collects typed characters, checks them against a code and plays the outcome. AddDigit calls
 * CheckPassword itself when the entry is full; CheckPassword locks the keypad and starts
 * BlinkAndHide, which unlocks it at its end. On a right code DelayedDoorOpen runs beside the blink
 * rather than after it. isLocked is the shared guard: AddDigit, ClearInput, BackToMap and
 * CheckPassword return at once while it is set.
 */
#include "game/puzzles/KeypadManagerLite.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/CloseUp.h"
#include "game/world/AutoDoorByKeypad.h"

namespace kv::game {
namespace {

// Accepts null so that callers can pass an unset label straight from its reference.
void SetLabelActive(Text* label, bool active) {
    if (label) label->Object().SetActive(active);
}

}  // namespace

void KeypadManagerLite::Describe(Fields<KeypadManagerLite>& f) {
    f.Field("keypadPanel", &KeypadManagerLite::keypadPanel);
    f.Field("displayText", &KeypadManagerLite::displayText);
    f.Field("errorText", &KeypadManagerLite::errorText);
    f.Field("successText", &KeypadManagerLite::successText);
    f.Field("allButtons", &KeypadManagerLite::allButtons);
    f.Field("targetDoor", &KeypadManagerLite::targetDoor);
    f.Field("doorOpenDelay", &KeypadManagerLite::doorOpenDelay);
    f.Field("correctPassword", &KeypadManagerLite::correctPassword);
    f.Field("maxInputLength", &KeypadManagerLite::maxInputLength);
    f.Field("beepClip", &KeypadManagerLite::beepClip);
    f.Field("successClip", &KeypadManagerLite::successClip);
    f.Field("errorClip", &KeypadManagerLite::errorClip);
    f.State("currentInput", &KeypadManagerLite::currentInput);
    f.State("isLocked", &KeypadManagerLite::isLocked);
    f.Operation("AddDigit", &KeypadManagerLite::AddDigit);
    f.Operation("ClearInput", &KeypadManagerLite::ClearInput);
    f.Operation("BackToMap", &KeypadManagerLite::BackToMap);
    f.Operation("CheckPassword", &KeypadManagerLite::CheckPassword);
    f.Operation("SetAllButtonsInteractable", &KeypadManagerLite::SetAllButtonsInteractable);
}

void KeypadManagerLite::Start() {
    audioSource = TakeOrAddAudioSource(*this, 0);
}

void KeypadManagerLite::AddDigit(const std::string& digit) {
    if (isLocked) return;
    // Measures the entry before appending. With a limit of 4 and one character per press, the
    // fourth press is still taken and triggers the check further down, in the same call.
    if (static_cast<int>(currentInput.size()) >= maxInputLength) return;
    currentInput += digit;
    if (Text* display = displayText.Get()) {
        display->SetText(currentInput);
        display->Object().SetActive(true);
    }
    SetLabelActive(errorText.Get(), false);
    SetLabelActive(successText.Get(), false);
    PlaySound(beepClip);
    if (static_cast<int>(currentInput.size()) >= maxInputLength) CheckPassword();
}

void KeypadManagerLite::ClearInput() {
    if (isLocked) return;
    currentInput.clear();
    if (Text* display = displayText.Get()) display->SetText("");
    SetLabelActive(displayText.Get(), false);
    SetLabelActive(errorText.Get(), false);
    SetLabelActive(successText.Get(), false);
    PlaySound(beepClip);
}

void KeypadManagerLite::CheckPassword() {
    if (isLocked) return;
    // The lock comes before the feedback starts, and this method does not release it; BlinkAndHide
    // does, whichever way the check goes.
    isLocked = true;
    SetAllButtonsInteractable(false);
    SetLabelActive(displayText.Get(), false);  // the typed digits stay in it, unseen
    if (currentInput == correctPassword) {
        PlaySound(successClip);  // overlaps the last digit's beep
        StartRoutine(BlinkAndHide(successText.Get()));
        // Starts alongside the blink, so its delay counts from the check itself: the default 1
        // second ends before the panel closes.
        if (targetDoor.Get()) StartRoutine(DelayedDoorOpen());
    } else {
        PlaySound(errorClip);
        StartRoutine(BlinkAndHide(errorText.Get()));
    }
    // Must follow the comparison. The next entry then starts empty, and its first digit overwrites
    // the old text in the display.
    currentInput.clear();
}

Routine KeypadManagerLite::BlinkAndHide(Text* targetText) {
    // The reference is read again after each wait, so the routine does not hold on to a bare
    // pointer across frames.
    Ref<Text> target(targetText);
    bool success = targetText == successText.Get();  // an empty success label still closes the panel
    SetLabelActive(displayText.Get(), false);
    SetLabelActive(errorText.Get(), false);
    SetLabelActive(successText.Get(), false);
    SetLabelActive(target.Get(), true);
    // Visible from 0.2 to 0.4, 0.6 to 0.8 and 1.0 to 1.2 seconds after the check.
    for (int blink = 0; blink < 3; ++blink) {
        // Blinking switches the text component while its object stays active. The loop ends with
        // the component enabled, so the label can be seen the next time its object is activated.
        if (Text* t = target.Get()) t->SetEnabled(false);
        co_await Seconds(0.2f);
        if (Text* t = target.Get()) t->SetEnabled(true);
        co_await Seconds(0.2f);
    }
    SetLabelActive(target.Get(), false);
    if (success) {
        co_await Seconds(0.2f);
        // Deactivating the panel ends this routine once it next waits; the rest of it still runs.
        if (SceneObject* panel = keypadPanel.Get()) panel->SetActive(false);
        LeaveCloseUp();
    }
    // Reached after both outcomes. After a right code there is no further wait between closing the
    // panel and this point, so the keypad is usable again if the panel is reopened.
    SetAllButtonsInteractable(true);
    isLocked = false;
}

Routine KeypadManagerLite::DelayedDoorOpen() {
    co_await Seconds(doorOpenDelay);
    if (AutoDoorByKeypad* door = targetDoor.Get()) door->OpenByKeypad();
}

void KeypadManagerLite::BackToMap() {
    // Closing the panel in the middle of a check would end BlinkAndHide before it clears isLocked,
    // and the keypad would then refuse input for good.
    if (isLocked) return;
    if (SceneObject* panel = keypadPanel.Get()) panel->SetActive(false);
    LeaveCloseUp();
    currentInput.clear();
    if (Text* display = displayText.Get()) display->SetText("");
    SetLabelActive(displayText.Get(), false);
    SetLabelActive(errorText.Get(), false);
    SetLabelActive(successText.Get(), false);
}

// Stays silent without a clip, and also before Start has supplied the audio source.
void KeypadManagerLite::PlaySound(AudioClip* clip) {
    if (clip && audioSource) audioSource->PlayOneShot(clip);
}

void KeypadManagerLite::SetAllButtonsInteractable(bool interactable) {
    for (auto& button : allButtons)
        if (Button* b = button.Get()) b->SetInteractable(interactable);
}

}  // namespace kv::game
