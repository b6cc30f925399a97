// The game's single instances (the inventory and its bar, the CD collector, the selected character,
// the ending record, the reset manager) are reached through a static `Ref<T> Instance`. The first
// to wake takes it; a later duplicate destroys its own object and does nothing more. The Ref goes
// null by itself once its holder is destroyed, so a holder that does not survive scene loads
// leaves nothing behind when its scene unloads.
//
//   void InventoryManager::Awake() {
//       if (!TakeSingleInstance(Instance, *this)) return;  // a duplicate: its object is going
//       ...                                                  // the live instance's own set-up
//   }
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace kv::game {

// True when `self` holds `instance` now (it was empty, dead or `self` already); otherwise destroys
// `self`'s object and returns false.
template <class T>
bool TakeSingleInstance(Ref<T>& instance, T& self) {
    if (instance && instance.Get() != &self) {
        SceneObject::Destroy(&self.Object());
        return false;
    }
    instance = &self;
    return true;
}

}  // namespace kv::game
