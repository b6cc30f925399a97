// Button: a selectable that raises onClick when clicked with the left button (pressed and released
// over it) while it is active and interactable. onClick runs its scene-wired calls first, then the
// handlers added at run time.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace kv {

class Button : public Selectable {
public:
    Event onClick;

    static void Describe(Fields<Button>& f);

    void OnPointerClick(PointerEventData& event) override;
};

}  // namespace kv
