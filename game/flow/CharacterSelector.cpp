/*
 * Runs a selection screen: hovering a portrait highlights it, clicking it opens a yes/no popup,
 * and yes fades out, stores the chosen index and loads the next scene. isPopupActive decides who
 * may act: portraits respond only while it is false, the yes button only while it is true.
 * ShowPopup records the index that Confirm later stores. The animations are coroutines on unscaled
 * or real time, so they also run while the time scale is 0. A new popup animation replaces the
 * running one, whereas hover transitions may overlap.
 */
#include "game/flow/CharacterSelector.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/text/ITextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "game/flow/SelectedCharacterManager.h"
#include "game/player/AudioSourceSetup.h"
#include "game/world/Blend.h"

namespace kv::game {

namespace {
constexpr float kPopupSeconds = 0.1f;      // unscaled
constexpr float kHoverSeconds = 0.1f;      // unscaled
constexpr float kFadeSeconds = 1;          // unscaled
constexpr float kNoClickSoundWait = 0.3f;  // real seconds when there is no click sound
constexpr float kEnteredScale = 1.1f;
// About 0.76, the opacity a button settles at once the pointer has left it.
constexpr float kLeftAlpha = 195.0f / 255.0f;

void SetScale(SceneObject* object, Vec3 scale) {
    if (object) object->GetTransform().SetLocalScale(scale);
}
// A missing object counts as scale zero, so the animations need no checks of their own for parts
// the scene leaves out.
Vec3 ScaleOf(SceneObject* object) {
    return object ? object->GetTransform().LocalScale() : Vec3{0};
}
void SetActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void CharacterSelector::Describe(Fields<CharacterSelector>& f) {
    f.Field("characterElements", &CharacterSelector::characterElements);
    f.Field("popupGroup", &CharacterSelector::popupGroup);
    f.Field("popupPanel", &CharacterSelector::popupPanel);
    f.Field("yesButtonObject", &CharacterSelector::yesButtonObject);
    f.Field("noButtonObject", &CharacterSelector::noButtonObject);
    f.Field("questionText", &CharacterSelector::questionText);
    f.Field("yesButton", &CharacterSelector::yesButton);
    f.Field("noButton", &CharacterSelector::noButton);
    f.Field("hoverSound", &CharacterSelector::hoverSound);
    f.Field("buttonHoverSound", &CharacterSelector::buttonHoverSound);
    f.Field("buttonClickSound", &CharacterSelector::buttonClickSound);
    f.Field("fadeImage", &CharacterSelector::fadeImage);
    f.State("audioSource", &CharacterSelector::audioSource);
    f.State("currentActiveIndex", &CharacterSelector::currentActiveIndex);
    f.State("selectedCharacterIndex", &CharacterSelector::selectedCharacterIndex);
    f.State("isPopupActive", &CharacterSelector::isPopupActive);
    f.State("panelTargetScale", &CharacterSelector::panelTargetScale);
    f.State("buttonTargetScale", &CharacterSelector::buttonTargetScale);
}

void CharacterSelector::Start() {
    audioSource = TakeOrAddAudioSource(*this, 0);
    SetActiveElement(0);
    // Handlers hold a checked reference: the portraits and buttons may outlive the selector.
    Ref<CharacterSelector> self = this;
    for (size_t i = 0; i < characterElements.size(); ++i) {
        SceneObject* portrait = characterElements[i].defaultImage.Get();
        if (!portrait) continue;
        auto* events = portrait->GetOrAddComponent<EventTrigger>();
        // Copied into each handler by value, since the loop is long over when the handlers run.
        int index = static_cast<int>(i);
        events->AddListener(EventTriggerType::PointerEnter, [self, index](PointerEventData&) {
            if (self) self->OnPortraitHover(index);
        });
        events->AddListener(EventTriggerType::PointerClick, [self, index](PointerEventData&) {
            if (self) self->OnPortraitClick(index);
        });
    }
    // Closes the popup through the normal animation: it shrinks from the scale the scene gave it
    // and its group is then switched off.
    StartPopupAnimation(false);
    if (Button* yes = yesButton.Get())
        yes->onClick.AddListener([self] {
            if (self) self->OnYesClicked();
        });
    if (Button* no = noButton.Get())
        no->onClick.AddListener([self] {
            if (self) self->OnNoClicked();
        });
    if (SceneObject* yes = yesButtonObject.Get()) AddButtonHoverEffect(*yes);
    if (SceneObject* no = noButtonObject.Get()) AddButtonHoverEffect(*no);
}

void CharacterSelector::SetActiveElement(int index) {
    if (index == currentActiveIndex) return;
    // defaultImage is left alone, because it takes the pointer events and must stay active. An
    // index outside the list turns every highlight off.
    for (size_t i = 0; i < characterElements.size(); ++i) {
        bool on = static_cast<int>(i) == index;
        const CharacterElement& e = characterElements[i];
        SetActive(e.selectImage.Get(), on);
        SetActive(e.selectFrame.Get(), on);
        SetActive(e.nameText.Get(), on);
    }
    currentActiveIndex = index;
}

void CharacterSelector::OnPortraitHover(int index) {
    // While the question is open, the highlight stays on the portrait it is about.
    if (isPopupActive) return;
    SetActiveElement(index);
    PlaySound(hoverSound);
}

void CharacterSelector::OnPortraitClick(int index) {
    if (isPopupActive) return;
    PlaySound(buttonClickSound);
    ShowPopup(index);
}

void CharacterSelector::ShowPopup(int index) {
    selectedCharacterIndex = index;
    isPopupActive = true;
    if (ITextLabel* text = questionText.Get()) text->SetText(kQuestion);
    StartPopupAnimation(true);
}

// Kept for scene tools that open or close the popup directly; the selector itself does not call it.
void CharacterSelector::SetPopupActive(bool isActive) {
    StartPopupAnimation(isActive);
}

void CharacterSelector::OnNoClicked() {
    PlaySound(buttonClickSound);
    // Portraits respond again from here on, while the popup is still shrinking.
    isPopupActive = false;
    StartPopupAnimation(false);
    SetActiveElement(selectedCharacterIndex);
}

void CharacterSelector::OnYesClicked() {
    if (!isPopupActive) return;
    // Cleared before the routine starts, so a second click on yes during the fade stops at the
    // test above and cannot start another Confirm.
    isPopupActive = false;
    StartRoutine(Confirm());
}

void CharacterSelector::PlaySound(AudioClip* clip) {
    if (!clip) return;
    if (AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
}

void CharacterSelector::StartPopupAnimation(bool show) {
    // Opening and closing write the same scales; left running, the old animation would fight the
    // new one.
    if (popupCoroutine) StopRoutine(popupCoroutine);
    popupCoroutine = StartRoutine(AnimatePopup(show));
}

Routine CharacterSelector::AnimatePopup(bool show) {
    // Opening starts from zero every time. Closing starts from the current scales, so a popup
    // closed halfway through opening shrinks from there without a jump.
    if (show) {
        SetActive(popupGroup.Get(), true);
        SetScale(popupPanel.Get(), Vec3{0});
        SetScale(yesButtonObject.Get(), Vec3{0});
        SetScale(noButtonObject.Get(), Vec3{0});
    }
    Vec3 panelFrom = ScaleOf(popupPanel.Get());
    Vec3 yesFrom = ScaleOf(yesButtonObject.Get());
    Vec3 noFrom = ScaleOf(noButtonObject.Get());
    Vec3 panelTo = show ? panelTargetScale : Vec3{0};
    Vec3 buttonTo = show ? buttonTargetScale : Vec3{0};
    float elapsed = 0;
    while (elapsed < kPopupSeconds) {
        // The current frame's time counts before the first write: with frames of 0.02 s the first
        // step already shows t = 0.2.
        elapsed += Time::UnscaledDeltaTime();
        float t = Clamp01(elapsed / kPopupSeconds);
        SetScale(popupPanel.Get(), panelFrom + (panelTo - panelFrom) * t);
        SetScale(yesButtonObject.Get(), yesFrom + (buttonTo - yesFrom) * t);
        SetScale(noButtonObject.Get(), noFrom + (buttonTo - noFrom) * t);
        // Leaves without another wait, so the end values and the switch-off below happen in the
        // frame that completes the time.
        if (elapsed >= kPopupSeconds) break;
        co_await NextFrame();
    }
    SetScale(popupPanel.Get(), panelTo);
    SetScale(yesButtonObject.Get(), buttonTo);
    SetScale(noButtonObject.Get(), buttonTo);
    // Only after the shrinking; switched off earlier, the popup would vanish at once.
    if (!show) SetActive(popupGroup.Get(), false);
    popupCoroutine = {};
}

void CharacterSelector::AddButtonHoverEffect(SceneObject& button) {
    auto* events = button.GetOrAddComponent<EventTrigger>();
    Ref<CharacterSelector> self = this;
    Ref<SceneObject> target = &button;
    // The button can outlive the selector or stay active while the selector's object is not; then
    // no routine or sound is started.
    auto usable = [self] { return self && self->Object().ActiveInHierarchy(); };
    events->AddListener(EventTriggerType::PointerEnter, [self, target, usable](PointerEventData&) {
        if (!usable()) return;
        self->StartRoutine(self->HoverTransition(target, HoverState::Entered));
        self->PlaySound(self->buttonHoverSound);
    });
    events->AddListener(EventTriggerType::PointerExit, [self, target, usable](PointerEventData&) {
        if (!usable()) return;
        self->StartRoutine(self->HoverTransition(target, HoverState::Left));
    });
}

// Overlapping transitions are not stopped: the one started last writes last every frame and ends
// last, so its end values remain.
Routine CharacterSelector::HoverTransition(Ref<SceneObject> button, HoverState state) {
    if (!button) co_return;
    Image* image = button->GetComponent<Image>();
    Color colorFrom = image ? image->color : Color{1};
    Vec3 scaleFrom = button->GetTransform().LocalScale();
    // Only the alpha differs from the start colour, so the button keeps its tint.
    Color colorTo = colorFrom;
    colorTo.a = state == HoverState::Entered ? 1 : kLeftAlpha;
    Vec3 scaleTo = state == HoverState::Entered ? Vec3{kEnteredScale} : Vec3{1};
    float elapsed = 0;
    while (elapsed < kHoverSeconds) {
        elapsed += Time::UnscaledDeltaTime();
        float t = Clamp01(elapsed / kHoverSeconds);
        // The button may have been destroyed during the wait. `image` belongs to it and is touched
        // only after this check.
        if (!button) co_return;
        if (image) image->color = colorFrom + (colorTo - colorFrom) * t;
        button->GetTransform().SetLocalScale(scaleFrom + (scaleTo - scaleFrom) * t);
        if (elapsed >= kHoverSeconds) break;
        co_await NextFrame();
    }
    if (!button) co_return;
    if (image) image->color = colorTo;
    button->GetTransform().SetLocalScale(scaleTo);
}

Routine CharacterSelector::FadeToBlack() {
    Image* image = fadeImage.Get();
    if (!image) co_return;
    Color from = image->color;
    // Only the alpha is raised, so the screen ends in whatever colour the image has.
    Color to = from;
    to.a = 1;
    co_await RealBlend(kFadeSeconds, [this, from, to](float f) {
        // The image is fetched anew at each step, since it may go away while the fade runs.
        if (Image* live = fadeImage.Get()) live->color = from + (to - from) * f;
    });
    if (Image* live = fadeImage.Get()) live->color = to;
}

Routine CharacterSelector::Confirm() {
    PlaySound(buttonClickSound);
    if (fadeImage.Get()) co_await FadeToBlack();
    // Starts after the fade and waits the clip's full length on top of it: a 0.5 s click gives 1 +
    // 0.5 = 1.5 s before the load, no click sound 1.3 s. Without a fade image only this wait
    // remains.
    co_await RealSeconds(buttonClickSound ? static_cast<float>(buttonClickSound->Length())
                                          : kNoClickSoundWait);
    SelectedCharacterManager* manager = SelectedCharacterManager::Instance.Get();
    // The selection scene always brings a manager; should it be gone, make one so the choice holds.
    if (!manager) manager = SelectedCharacterManager::CreateSurviving();
    // Stored before the load is asked for, so the next scene can read the choice from the manager.
    manager->selectedCharacterIndex = selectedCharacterIndex;
    SceneManager::LoadScene(kNextScene);
}

}  // namespace kv::game
