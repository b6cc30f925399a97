/*
 * Compresses a whole buffer in one call into a gzip stream whose header names the file and carries
 * a fixed comment. Failures after initialisation release zlib's state before returning the error
 * text.
 */
#include "tools/pack/GzipWrapper.h"

#include <zlib.h>

#include <vector>

namespace kv {

std::optional<std::vector<uint8_t>> GzipWrap(std::span<const uint8_t> input, const std::string& name,
                                             std::string* error) {
    auto fail = [error](const std::string& what) -> std::optional<std::vector<uint8_t>> {
        if (error != nullptr) *error = "gzip: " + what;
        return std::nullopt;
    };
    z_stream stream{};
    // windowBits 15 + 16 selects the gzip wrapper.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        return fail("deflateInit2 failed");
    }
    // zlib keeps pointers to these strings and reads them when deflate writes the header, so both
    // need a terminating zero and must live until then.
    std::vector<char> nameField(name.begin(), name.end());
    nameField.push_back('\0');
    std::string comment = kBuildFileGzipComment;
    gz_header header{};
    header.os = 3;  // Unix
    header.name = reinterpret_cast<Bytef*>(nameField.data());
    header.comment = reinterpret_cast<Bytef*>(comment.data());
    if (deflateSetHeader(&stream, &header) != Z_OK) {
        deflateEnd(&stream);
        return fail("deflateSetHeader failed");
    }

    // The bound is an estimate to avoid regrowing; the loop below copes if it is too small.
    std::vector<uint8_t> out(deflateBound(&stream, input.size()) + name.size() + comment.size() + 64);
    // zlib takes a non-const pointer but does not write through next_in.
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    // With Z_FINISH, Z_OK means that output space ran out, so the loop continues until
    // Z_STREAM_END or an error. Resizing may move the buffer, hence the new next_out: a full 100
    // bytes grow to 200, and writing resumes at byte 100.
    while (status == Z_OK) {
        if (stream.avail_out == 0) {
            const size_t used = out.size();
            out.resize(used * 2);
            stream.next_out = out.data() + used;
            stream.avail_out = static_cast<uInt>(out.size() - used);
        }
        status = deflate(&stream, Z_FINISH);
    }
    // Cuts the buffer to the bytes produced. deflateEnd runs before the status test so that both
    // outcomes free the state.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) return fail("deflate failed (" + std::to_string(status) + ")");
    return out;
}

}  // namespace kv
