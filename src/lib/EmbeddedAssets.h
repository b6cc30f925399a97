// The table of files embedded in the executable: every page, script, picture and build file the
// web view may load. Generated at build time by tools/assettable; read-only for the whole run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace karvaleescapedesktop_lib {

struct AssetEntry {
    std::string_view path;      // served path, always starting with "/"
    const uint8_t* compressed;  // Brotli stream in the executable's read-only data
    uint64_t compressedSize;    // bytes of the Brotli stream
    uint64_t size;              // bytes after decompression (the response length)
};

// The twelve served files, in table order.
std::span<const AssetEntry> EmbeddedAssetTable();

}  // namespace karvaleescapedesktop_lib
