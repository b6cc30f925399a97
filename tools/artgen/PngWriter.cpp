/*
 * Turns an Image into an in-memory PNG by letting stb_image_write build the file around zlib's
 * deflate. The compressor macro must be defined before the stb header is included, because the
 * implementation compiled there picks it up.
 */
#include "tools/artgen/PngWriter.h"

#include <cstdlib>
#include <cstring>

#include <zlib.h>

namespace {
// The buffer comes from malloc because stb takes ownership and releases it through its own free
// macro; null reports failure.
unsigned char* ZlibCompress(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf bound = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(bound));
    if (!out) return nullptr;
    if (compress2(out, &bound, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(bound);
    return out;
}
}  // namespace

#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace kv::artgen {

std::vector<std::uint8_t> EncodePng(const Image& image) {
    std::vector<std::uint8_t> rgba = image.ToRgba8();
    int length = 0;
    unsigned char* png =
        stbi_write_png_to_mem(rgba.data(), image.Width() * 4, image.Width(), image.Height(), 4, &length);
    if (!png) return {};
    std::vector<std::uint8_t> out(png, png + length);
    STBIW_FREE(png);
    return out;
}

}  // namespace kv::artgen
