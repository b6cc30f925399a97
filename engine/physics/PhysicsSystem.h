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
// Ending overlaps early: when a collider is disabled, its object deactivated or destroyed, its
// overlaps end at once and the components of the OTHER object (if still active) get
// OnTriggerExit with it; the components of the object going away hear nothing. Trigger hooks reach
// only components that are active and enabled.
#pragma once

#include "engine/core/Runtime.h"

namespace kv {

class PhysicsSystem : public EngineSystem {
public:
    void BeforeUpdate() override;
};

}  // namespace kv
