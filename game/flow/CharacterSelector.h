// The selection screen: hovering a portrait highlights it, clicking one opens the confirmation
// popup, NO closes it, YES fades to black, stores the choice in SelectedCharacterManager and loads
// the loading scene. Everything here runs on unscaled or real time. The handlers are registered
// on the portraits and the popup's buttons by the selector itself in Start; scene data wires no
// call to it. While the popup is open the portraits ignore the pointer.
//
// An AudioSource is added to its object when missing; it plays every sound as a one-shot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/flow/CharacterElement.h"

#include <vector>

namespace kv {
class AudioClip;
class AudioSource;
class Button;
class ITextLabel;
class Image;
}  // namespace kv

namespace kv::game {

class CharacterSelector : public Component {
  public:
    // ----- Portraits, in character order
    std::vector<CharacterElement> characterElements;
    // ----- Confirmation popup
    ObjectRef popupGroup;  // inactive at scene start; holds a full-screen backdrop
    ObjectRef popupPanel;
    ObjectRef yesButtonObject;
    ObjectRef noButtonObject;
    Ref<ITextLabel> questionText;
    Ref<Button> yesButton;
    Ref<Button> noButton;
    // ----- Sounds
    AudioClip* hoverSound = nullptr;        // a portrait entered
    AudioClip* buttonHoverSound = nullptr;  // YES or NO entered
    AudioClip* buttonClickSound = nullptr;  // portrait click, NO, YES
    // ----- Fade
    Ref<Image> fadeImage;  // faded to opaque after YES

    static constexpr const char* kQuestion = "No map. Just move.";
    static constexpr const char* kNextScene = "99 Loading Scene";

    static void Describe(Fields<CharacterSelector>& f);

    void Start() override;

  private:
    enum class HoverState { Entered, Left };

    void SetActiveElement(int index);
    void ShowPopup(int index);
    void SetPopupActive(bool isActive);
    void OnPortraitHover(int index);
    void OnPortraitClick(int index);
    void OnYesClicked();
    void OnNoClicked();
    void AddButtonHoverEffect(SceneObject& button);
    void PlaySound(AudioClip* clip);
    void StartPopupAnimation(bool show);
    Routine AnimatePopup(bool show);
    Routine HoverTransition(Ref<SceneObject> button, HoverState state);
    Routine Confirm();
    Routine FadeToBlack();

    Ref<AudioSource> audioSource;
    int currentActiveIndex = -1;
    int selectedCharacterIndex = -1;  // the element whose popup was opened last
    bool isPopupActive = false;
    Vec3 panelTargetScale{0.8f};
    Vec3 buttonTargetScale{1};
    RoutineHandle popupCoroutine;
};

}  // namespace kv::game
