#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"

namespace kv::game {

void RegisterWorldComponents() {}

}  // namespace kv::game
