// GzipWrapper: the gzip layer of the web build files. The header carries the file's name and the
// comment below, which the page's loader checks before inflating the stream itself.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kv {

inline constexpr const char* kBuildFileGzipComment = "KarvaleWeb Compressed Content (gzip)";

// Best compression; mtime 0 so that the output depends on the input only.
std::optional<std::vector<uint8_t>> GzipWrap(std::span<const uint8_t> input, const std::string& name,
                                             std::string* error);

}  // namespace kv
