/*
 * Registers MazeBuilder and RoomShell by name with ComponentRegistry; a static flag makes every
 * call after the first do nothing.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"
#include "game/level/MazeBuilder.h"
#include "game/level/RoomShell.h"

namespace kv::game {

void RegisterLevelComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<MazeBuilder>("MazeBuilder");
    ComponentRegistry::Register<RoomShell>("RoomShell");
}

}  // namespace kv::game
