/*
 * Turns object pointers into index-and-generation pairs and back, for as long as the slot's
 * generation still matches. Acquire, Release and Resolve share one function-local table that holds
 * addresses without owning the objects and has no lock. Freed slots wait on a list and are handed
 * out again, the last freed first.
 */
#include "engine/core/Handle.h"

#include <cassert>
#include <vector>

namespace kv {
namespace {

struct Slot {
    void* object = nullptr;
    uint32_t generation = 1;
};

struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default Handle never resolves
    std::vector<uint32_t> freeList;
    uint32_t live = 0;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Handle HandleRegistry::Acquire(void* object) {
    assert(object && "HandleRegistry::Acquire: null object");
    HandleTable& r = Table();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index].object = object;
    ++r.live;
    return Handle{index, r.slots[index].generation};
}

void HandleRegistry::Release(Handle handle) {
    HandleTable& r = Table();
    if (handle.index == 0 || handle.index >= r.slots.size()) return;
    Slot& slot = r.slots[handle.index];
    if (slot.generation != handle.generation || !slot.object) return;
    slot.object = nullptr;
    // Raised before the index goes back on the free list: if slot 5 was at generation 1, the next
    // Acquire returns {5, 2} and an old {5, 1} resolves to null.
    ++slot.generation;
    r.freeList.push_back(handle.index);
    --r.live;
}

void* HandleRegistry::Resolve(Handle handle) {
    HandleTable& r = Table();
    if (handle.index == 0 || handle.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

uint32_t HandleRegistry::LiveCount() { return Table().live; }

}  // namespace kv
