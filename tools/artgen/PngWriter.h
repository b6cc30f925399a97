// PNG encoding of an Image as 8-bit RGBA, deflated by zlib at its highest level. zlib's output is a
// pure function of its input and level, so equal images give equal bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/artgen/Image.h"

namespace kv::artgen {

std::vector<std::uint8_t> EncodePng(const Image& image);

}  // namespace kv::artgen
