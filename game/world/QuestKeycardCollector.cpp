/*
 * Counts collected cards and drives the quest's interface. Start wires each button to
 * CollectKeycard and hides the panels, and the player's first entry into the trigger shows the
 * popup and progress. Counting and completion do not check questStarted, so cards picked up before
 * that entry count too. Both paths refresh the label through SetProgressText.
 */
#include "game/world/QuestKeycardCollector.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/player/AudioSourceSetup.h"

namespace kv::game {

void QuestKeycardCollector::Describe(Fields<QuestKeycardCollector>& f) {
    f.Field("questPopupUI", &QuestKeycardCollector::questPopupUI);
    f.Field("questProgressUI", &QuestKeycardCollector::questProgressUI);
    f.Field("progressText", &QuestKeycardCollector::progressText);
    f.Field("keycardButtons", &QuestKeycardCollector::keycardButtons);
    f.Field("onQuestCompleteUI", &QuestKeycardCollector::onQuestCompleteUI);
    f.Field("hideOnQuestCompleteUI", &QuestKeycardCollector::hideOnQuestCompleteUI);
    f.Field("questCompleteClip", &QuestKeycardCollector::questCompleteClip);
    f.State("audioSource", &QuestKeycardCollector::audioSource);
    f.State("collectedFlags", &QuestKeycardCollector::collectedFlags);
    f.State("collectedCount", &QuestKeycardCollector::collectedCount);
    f.State("questStarted", &QuestKeycardCollector::questStarted);
    f.Operation("CollectKeycard", &QuestKeycardCollector::CollectKeycard);
}

void QuestKeycardCollector::Start() {
    for (size_t i = 0; i < keycardButtons.size(); ++i)
        if (Button* button = keycardButtons[i].Get()) {
            int index = static_cast<int>(i);
            // The listener holds a Ref instead of a bare this, so a click after the collector is
            // gone does nothing.
            Ref<QuestKeycardCollector> self = this;
            button->onClick.AddListener([self, index] {
                if (QuestKeycardCollector* collector = self.Get()) collector->CollectKeycard(index);
            });
        }
    // Always a source of its own, added beside any other: the completion sound is an interface sound.
    audioSource = AddAudioSource(*this, 0);
    if (progressText) progressText->SetText("0");
    // hideOnQuestCompleteUI is not in this list; it is touched only at completion.
    for (ObjectRef* ui : {&questPopupUI, &questProgressUI, &onQuestCompleteUI})
        if (SceneObject* object = ui->Get()) object->SetActive(false);
}

void QuestKeycardCollector::OnTriggerEnter(Collider& other) {
    if (questStarted || !other.Object().CompareTag("Player")) return;
    questStarted = true;
    if (SceneObject* popup = questPopupUI.Get()) popup->SetActive(true);
    if (SceneObject* progress = questProgressUI.Get()) progress->SetActive(true);
    SetProgressText();
}

void QuestKeycardCollector::CollectKeycard(int index) {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. A
    // button beyond the seventh has no flag and is ignored here.
    if (index < 0 || index >= static_cast<int>(collectedFlags.size())) return;
    // A second press on the same card stops here, which keeps collectedCount equal to the number
    // of set flags.
    if (collectedFlags[static_cast<size_t>(index)]) return;
    collectedFlags[static_cast<size_t>(index)] = true;
    ++collectedCount;
    SetProgressText();
    // The count rises by one per new card, so this matches once, at the seventh, and the
    // completion steps run a single time.
    if (collectedCount != kCardCount) return;
    if (SceneObject* done = onQuestCompleteUI.Get()) done->SetActive(true);
    if (SceneObject* progress = hideOnQuestCompleteUI.Get()) progress->SetActive(false);
    if (questCompleteClip && audioSource) audioSource->PlayOneShot(questCompleteClip);
}

void QuestKeycardCollector::SetProgressText() {
    if (ITextLabel* text = progressText.Get()) text->SetText(std::to_string(collectedCount));
}

}  // namespace kv::game
