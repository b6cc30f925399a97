// The keypad panel: digit buttons append to the entry, and the entry is checked as soon as it is
// maxInputLength characters long (there is no enter key). A right code flashes successText, opens
// targetDoor after doorOpenDelay seconds and closes the panel; a wrong one flashes errorText and
// leaves the panel open. While a check's feedback runs (1.2 s wrong, 1.4 s right) every entry
// operation is refused and the buttons are not clickable.
//
// Lives on the panel object itself, so closing the panel ends its waits: doorOpenDelay must end
// before the panel closes (1.4 s after a right code). The waits are scaled time, frozen by a pause.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/puzzles/PuzzleAnswers.h"

#include <string>
#include <vector>

namespace kv {
class AudioClip;
class AudioSource;
class Button;
class Text;
}  // namespace kv

namespace kv::game {

class AutoDoorByKeypad;

class KeypadManagerLite : public Component {
  public:
    // ----- Panel
    ObjectRef keypadPanel;                // hidden when the keypad closes
    Ref<Text> displayText;                // the digits typed so far
    Ref<Text> errorText;                  // flashed after a wrong code
    Ref<Text> successText;                // flashed after the right code
    std::vector<Ref<Button>> allButtons;  // made non-clickable during a check; empty entries skipped
    // ----- Door
    Ref<AutoDoorByKeypad> targetDoor;  // may be empty
    float doorOpenDelay = 1;           // seconds from the right code to the door's opening
    // ----- Code
    std::string correctPassword{PuzzleAnswers::kDefaultCode};  // compared as an exact string
    int maxInputLength = 4;                                    // characters at which the entry is checked
    // ----- Sounds
    AudioClip* beepClip = nullptr;  // every digit and clear
    AudioClip* successClip = nullptr;
    AudioClip* errorClip = nullptr;

    static void Describe(Fields<KeypadManagerLite>& f);

    void Start() override;

    void AddDigit(const std::string& digit);
    void ClearInput();
    void BackToMap();
    void CheckPassword();
    Routine BlinkAndHide(Text* targetText);
    Routine DelayedDoorOpen();
    void PlaySound(AudioClip* clip);
    void SetAllButtonsInteractable(bool interactable);

    const std::string& CurrentInput() const { return currentInput; }
    bool IsLocked() const { return isLocked; }

  private:
    std::string currentInput;            // typed since the last clear or check
    AudioSource* audioSource = nullptr;  // plays every clip of the keypad
    bool isLocked = false;               // from the start of a check to the end of its blink
};

}  // namespace kv::game
