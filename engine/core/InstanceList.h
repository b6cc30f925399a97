#pragma once

#include <vector>

namespace kv {

// InstanceList<T>(): the one list a component type keeps of its instances (every live one, or the
// enabled ones, as the type's own code adds and removes them), in the order they were added.
template <typename T>
std::vector<T*>& InstanceList() {
    static std::vector<T*> instances;
    return instances;
}

}  // namespace kv
