// The inventory's item kinds. The numbers are what scene data writes for an ItemType field.
#pragma once

#include <cstdint>
#include <string>

namespace kv::game {

enum class ItemType : int32_t {
    Key = 0,
    Driver = 1,      // the screwdriver
    Flashlight = 2,  // the hand light
    Leash = 3,       // the necklace: its slot shows from the start, the kind is never held
    CrowBar = 4,     // the pipe
    CD = 5,          // the CD package (not the four CD pieces of the collector)
};

// "Key", "Driver", ... as log lines print the kind; the number for values outside the list.
std::string ItemTypeName(ItemType type);

}  // namespace kv::game
