// The per-frame pass of sequenced playback: after the frame's Update and routines, advances every
// TimelinePlayer, then every KeyframeAnimator, then every VideoPlayer (each in creation order).
//
// Wiring (entry points): one TimelineSystem per Runtime, added with Runtime::AddSystem after the
// AudioSystem is fine either way; RegisterTimelineComponents() registers the components
// ("TimelinePlayer", "KeyframeAnimator", "VideoPlayer").
#pragma once

#include "engine/core/Runtime.h"

namespace kv {

class TimelineSystem : public EngineSystem {
public:
    void AfterUpdate() override;
};

void RegisterTimelineComponents();

}  // namespace kv
