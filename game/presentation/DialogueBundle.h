// One speech of the demon: the lines it says, in order. Plain data read from the scene.
#pragma once

#include "engine/core/Fields.h"

#include <string>
#include <vector>

namespace kv::game {

struct DialogueBundle {
    std::vector<std::string> lines;

    static void Describe(Fields<DialogueBundle>& f) { f.Field("lines", &DialogueBundle::lines); }
};

}  // namespace kv::game
