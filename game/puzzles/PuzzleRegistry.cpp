#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"

namespace kv::game {

void RegisterPuzzleComponents() {}

}  // namespace kv::game
