/*
 * Shows a hint panel at most once per item kind and replaces any hint still on screen. Awake turns
 * the authored list into a lookup map and hides the panels; ShowHint picks one, shows it and
 * starts a coroutine that fades and hides it. The current object, group and coroutine handle
 * describe the same hint and are set and cleared together.
 */
#include "game/presentation/TutorialMessageOnce.h"

#include "engine/ui/CanvasGroup.h"
#include "game/world/Blend.h"

namespace kv::game {

void TutorialMessageOnce::Describe(Fields<TutorialMessageOnce>& f) {
    f.Field("hintList", &TutorialMessageOnce::hintList);
    f.Field("displayDuration", &TutorialMessageOnce::displayDuration);
    f.Field("fadeOutDuration", &TutorialMessageOnce::fadeOutDuration);
    f.State("currentHintObject", &TutorialMessageOnce::currentHintObject);
    f.State("currentCanvasGroup", &TutorialMessageOnce::currentCanvasGroup);
}

void TutorialMessageOnce::Awake() {
    for (const HintEntry& entry : hintList) {
        if (hintMap.count(entry.itemType) || !entry.hintUI) continue;
        hintMap[entry.itemType] = entry.hintUI;
        entry.hintUI->SetActive(false);
    }
}

void TutorialMessageOnce::ShowHint(ItemType type) {
    // A kind already shown returns before the removal below, so it leaves the current hint alone.
    if (shownHints.count(type)) return;
    // The hint on screen goes first, even when the new kind has none to show.
    if (currentHintCoroutine) {
        StopRoutine(currentHintCoroutine);
        currentHintCoroutine = {};
        // The stopped coroutine can no longer hide its panel, so that is done here.
        if (currentCanvasGroup) currentCanvasGroup->SetAlpha(0);
        if (currentHintObject) currentHintObject->SetActive(false);
    }
    auto found = hintMap.find(type);
    if (found == hintMap.end() || !found->second) return;

    SceneObject* hint = found->second.Get();
    auto* group = hint->GetComponent<CanvasGroup>();
    if (!group) group = hint->AddComponent<CanvasGroup>();
    group->SetAlpha(1);
    hint->SetActive(true);
    currentHintObject = hint;
    currentCanvasGroup = group;
    currentHintCoroutine = StartRoutine(HideAfterDelay(hint, group));
    // Marked only once a panel is really shown; a kind without one stays unmarked and WasShown
    // keeps returning false.
    shownHints.insert(type);
}

Routine TutorialMessageOnce::HideAfterDelay(ObjectRef hint, Ref<CanvasGroup> group) {
    co_await Seconds(displayDuration);
    co_await Blend(fadeOutDuration, [group](float f) {
        if (group) group->SetAlpha(1 - f);
    });
    if (group) group->SetAlpha(0);
    if (hint) hint->SetActive(false);
    // The fields are cleared only if they still describe this hint; an empty handle tells the next
    // ShowHint that nothing needs removing.
    if (currentHintObject == hint) {
        currentHintObject = nullptr;
        currentCanvasGroup = nullptr;
        currentHintCoroutine = {};
    }
}

}  // namespace kv::game
