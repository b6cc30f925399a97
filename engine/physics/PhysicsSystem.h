// The physics module's per-frame pass. Add one to the runtime:
//
//   kv::PhysicsSystem physics;       // outlives the runtime's frames
//   runtime.AddSystem(&physics);
//
// BeforeUpdate, every frame: re-read every collider's pose from its transform, move the rigid
// bodies by the frame's scaled time, then report trigger overlaps that began or ended since the
// previous frame (exits first, then enters). So an overlap caused by a move in frame N's Update
// is reported at the start of frame N+1, before any Update of that frame.
//
// Ending overlaps early: when a collider is disabled or its object deactivated, the next pass
// reports the exit (unless it is back and still overlapping by then, as when a controller is
// switched off and on within one frame). When it is destroyed (alone or with its object), the exit
// is reported at once, at the end of that frame, while the collider still exists. Either way only
// components that are active and enabled hear trigger events, so the side that went away hears
// nothing.
#pragma once

#include "engine/core/Runtime.h"

namespace kv {

class PhysicsSystem : public EngineSystem {
public:
    void BeforeUpdate() override;
};

}  // namespace kv
