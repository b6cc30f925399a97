#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"

namespace kv::game {

void RegisterAtmosphereComponents() {}

}  // namespace kv::game
