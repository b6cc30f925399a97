// Marks the successful ending as seen when its scene starts, through the surviving EndingTracker.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class TrueEndingMarker : public Component {
  public:
    static void Describe(Fields<TrueEndingMarker>&) {}
    void Start() override;
};

}  // namespace kv::game
