#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"

namespace kv::game {

void RegisterPresentationComponents() {}

}  // namespace kv::game
