/*
 * Turns item kinds into the text used in log lines.
 */
#include "game/player/ItemType.h"

namespace kv::game {

std::string ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::Key: return "Key";
        case ItemType::Driver: return "Driver";
        case ItemType::Flashlight: return "Flashlight";
        case ItemType::Leash: return "Leash";
        case ItemType::CrowBar: return "CrowBar";
        case ItemType::CD: return "CD";
    }
    // Reached only by values outside the enum, as the switch has no default: a stored 9 comes back
    // as "9".
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace kv::game
