// Frees and shows the cursor on the title screen, whatever the previous scene left, but only once
// the left mouse button that may still be held from that scene is released (plus one frame);
// until then uiBlocker swallows clicks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class CursorEnabler : public Component {
  public:
    ObjectRef uiBlocker;  // a transparent full-screen click target

    static void Describe(Fields<CursorEnabler>& f);

    void Start() override;

  private:
    Routine EnableCursorAfterRelease();
};

}  // namespace kv::game
