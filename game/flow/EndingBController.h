// Door B, the failed escape: open when the scene's keycard quest has all seven cards.
#pragma once

#include "game/flow/EndingController.h"

namespace kv::game {

class QuestKeycardCollector;

class EndingBController : public EndingController {
  public:
    static constexpr int kCardsNeeded = 7;

    EndingBController() : EndingController(1.2f, 0.8f) {}
    static void Describe(Fields<EndingBController>& f) { f.Inherit<EndingController>(); }

  protected:
    bool ConditionMet() const override;

  private:
    static bool IsQuestComplete(const QuestKeycardCollector* collector);
};

}  // namespace kv::game
