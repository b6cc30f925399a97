// What the main scene's dressing tests share: the scene's name and this folder's kvplay scripts.
#pragma once

#include "tests/support/SceneGame.h"

#include <string>

namespace kv::test {

inline constexpr const char* kMain = "03 Main Scene";

// The text of scripts/<name>.kvplay.
inline std::string Script(const std::string& name) {
    return ReadTextFile(std::string(KV_ATMOSPHERE_SCRIPTS) + "/" + name + ".kvplay");
}

}  // namespace kv::test
