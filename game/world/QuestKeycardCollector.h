// The access-card quest of the maze: on the trigger volume of its object. Counts each card picked
// up through its card screen's button (whether or not the zone was entered), shows the quest popup
// and progress on the first entry of the player, and announces completion at seven.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/text/ITextLabel.h"

#include <string>
#include <vector>

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class QuestKeycardCollector : public Component {
public:
    static constexpr int kCardCount = 7;

    // ----- Quest start
    ObjectRef questPopupUI;        // "I need the cards to escape"
    ObjectRef questProgressUI;     // the count, "/ 7", "ACCESS CARD"
    Ref<ITextLabel> progressText;  // the count, in decimal
    // ----- Cards
    std::vector<Ref<Button>> keycardButtons = std::vector<Ref<Button>>(kCardCount);  // card index = position
    // ----- Completion
    ObjectRef onQuestCompleteUI;
    ObjectRef hideOnQuestCompleteUI;
    AudioClip* questCompleteClip = nullptr;

    static void Describe(Fields<QuestKeycardCollector>& f);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // Counts card `index` once; out-of-range indices are ignored.
    void CollectKeycard(int index);
    int GetCollectedCount() const { return collectedCount; }

private:
    void SetProgressText();

    Ref<AudioSource> audioSource;
    std::vector<bool> collectedFlags = std::vector<bool>(kCardCount, false);
    int collectedCount = 0;
    bool questStarted = false;
};

}  // namespace kv::game
