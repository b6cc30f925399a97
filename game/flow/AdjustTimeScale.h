// A development aid placed in no scene: the mouse wheel steps the time scale by 0.1 (up while
// below 1, down while at least 0.2) and the label shows it. Restores time scale 1 when destroyed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class ITextLabel;
}

namespace kv::game {

class AdjustTimeScale : public Component {
  public:
    Ref<ITextLabel> label;  // shows "Time Scale : " and the value

    static void Describe(Fields<AdjustTimeScale>& f);

    void Update() override;
    void OnDestroy() override;
};

}  // namespace kv::game
