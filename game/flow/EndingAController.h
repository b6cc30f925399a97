// Door A, the escape: open when the inventory holds the CD.
#pragma once

#include "game/flow/EndingController.h"

namespace kv::game {

class EndingAController : public EndingController {
  public:
    EndingAController() : EndingController(1.5f, 1) {}
    static void Describe(Fields<EndingAController>& f) { f.Inherit<EndingController>(); }

  protected:
    bool ConditionMet() const override;
};

}  // namespace kv::game
