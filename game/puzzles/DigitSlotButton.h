// An invisible screen button over one padlock wheel: at Start it hooks its own click handler to
// the button on its object, which turns targetSlot one digit on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Button;
}  // namespace kv

namespace kv::game {

class DigitSlot;

class DigitSlotButton : public Component {
  public:
    Ref<DigitSlot> targetSlot;

    static void Describe(Fields<DigitSlotButton>& f);

    void Start() override;

  private:
    Ref<Button> button;
};

}  // namespace kv::game
