// Reads a gzip stream back with zlib: its header name and comment and the inflated bytes.
// Shared by the pack and shell tests.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kv::test {

struct GzipContents {
    std::string name;
    std::string comment;
    std::vector<uint8_t> bytes;
};

// Returns nothing unless the stream inflates to its end, so a truncated or damaged one yields no
// partial contents.
inline std::optional<GzipContents> InspectGzip(std::span<const uint8_t> stream) {
    z_stream z{};
    // 15 is zlib's largest window; adding 16 accepts only the gzip wrapper.
    if (inflateInit2(&z, 15 + 16) != Z_OK) return std::nullopt;
    char name[256] = {};
    char comment[256] = {};
    gz_header header{};
    header.name = reinterpret_cast<Bytef*>(name);
    // Leaving out the last zeroed byte keeps an overlong name terminated.
    header.name_max = sizeof(name) - 1;
    header.comment = reinterpret_cast<Bytef*>(comment);
    header.comm_max = sizeof(comment) - 1;
    // Must follow the init and precede the first inflate, which fills the header as it reads.
    inflateGetHeader(&z, &header);
    GzipContents out;
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    uint8_t chunk[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof(chunk);
        status = inflate(&z, Z_NO_FLUSH);
        // Appends only what this round produced: 65436 bytes left free means 100 were written.
        out.bytes.insert(out.bytes.end(), chunk, chunk + (sizeof(chunk) - z.avail_out));
        if (status == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END || header.done != 1) return std::nullopt;
    // Read from the local buffer, which stays empty if the header has no name.
    out.name = name;
    out.comment = comment;
    return out;
}

}  // namespace kv::test
