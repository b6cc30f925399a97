// TextAsset: a named text file of the game's data ("text/maze.txt" in the data container, or
// Assets/Art/*.txt in the source folders), for content that several tools read from one source.
// Scene data names it by its stem: "layout": "maze".
#pragma once

#include "engine/core/Asset.h"

#include <cstdint>
#include <span>
#include <string>

namespace kv::game {

class TextAsset : public Asset {
public:
    static constexpr const char* kKindName = "text";

    std::string text;  // the file's bytes as they are (UTF-8)
};

// Adds (or replaces) the text asset `name`. Never fails: any bytes are text here; their meaning is
// checked by whoever reads them.
bool LoadTextAsset(const std::string& name, std::span<const uint8_t> bytes, AssetCatalog& catalog, std::string* error);

}  // namespace kv::game
