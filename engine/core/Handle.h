// Generation-checked handles: a reference to a scene object or component that reads as empty once
// the thing it named has been destroyed, even if its memory is reused.
#pragma once

#include <cstdint>

namespace kv {

struct Handle {
    uint32_t index = 0;       // slot in the registry; 0 is never used
    uint32_t generation = 0;  // must match the slot's generation
    bool operator==(const Handle&) const = default;
};

class HandleRegistry {
public:
    static Handle Acquire(void* object);
    // The slot's generation moves on; every handle to it reads as dead from now on.
    static void Release(Handle handle);
    static void* Resolve(Handle handle);
    static bool Alive(Handle handle) { return Resolve(handle) != nullptr; }
    static uint32_t LiveCount();
};

}  // namespace kv
