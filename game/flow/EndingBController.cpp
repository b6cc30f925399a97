/*
 * Answers the base class's exit check by looking up the scene's card collector on each check;
 * without one the door refuses.
 */
#include "game/flow/EndingBController.h"

#include "game/world/QuestKeycardCollector.h"

namespace kv::game {

bool EndingBController::IsQuestComplete(const QuestKeycardCollector* collector) {
    return collector && collector->GetCollectedCount() == kCardsNeeded;
}

bool EndingBController::ConditionMet() const {
    return IsQuestComplete(SceneObject::FindObjectOfType<QuestKeycardCollector>());
}

}  // namespace kv::game
