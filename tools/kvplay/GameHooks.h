// The script runner's hooks wired to the game: clicks through the interface's event code, and
// `aim` and `walk-to` steering the player through input (Walker). kvplay and the scene and
// playthrough tests all run scripts through these.
#pragma once

#include "tools/kvplay/ScriptRunner.h"

namespace kv::game {
class GameHost;
}

namespace kv::tools {

ScriptRunner::Hooks GameHooks(game::GameHost& host);

}  // namespace kv::tools
