#include "game/host/Hooks.h"

namespace kv::game {

bool ClickPath(GameHost&, const std::string&, std::string* error) {
    if (error) *error = "not available yet (no interface system)";
    return false;
}

bool AimAtPath(GameHost&, const std::string&, std::string* error) {
    if (error) *error = "not available yet (no player controller)";
    return false;
}

void ObserveSounds(GameHost&, std::function<void(const std::string&, const std::string&)>) {}

}  // namespace kv::game
