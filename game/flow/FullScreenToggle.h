// The options panel's "Full Screen" button: asks the platform to switch the window between full
// screen and its own size (the web page's full screen; nothing where the platform has none).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class FullScreenToggle : public Component {
  public:
    static void Describe(Fields<FullScreenToggle>& f);

    void ToggleFullScreen();
};

}  // namespace kv::game
