// BrotliDecoder: decodes one embedded Brotli stream piece by piece, so a large file is never held
// in memory whole. The decoder checks the result against the size stored in the table: a stream
// that ends early, runs long or is corrupt is an error, not a short file.
#pragma once

#include <brotli/decode.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace karvaleescapedesktop_lib {

class BrotliDecoder {
  public:
    BrotliDecoder(std::span<const uint8_t> compressed, uint64_t expectedSize);
    ~BrotliDecoder();
    BrotliDecoder(const BrotliDecoder&) = delete;
    BrotliDecoder& operator=(const BrotliDecoder&) = delete;

    // Fills `out` as far as possible. Returns the number of bytes written, 0 at the end of the
    // file, or -1 on a broken stream (see Error()).
    int64_t Read(std::span<uint8_t> out);
    const std::string& Error() const { return error; }
    uint64_t Produced() const { return produced; }

    // Whole-file convenience for tests and tools.
    static bool DecodeAll(std::span<const uint8_t> compressed, uint64_t expectedSize,
                          std::vector<uint8_t>* out, std::string* error);

  private:
    int64_t Fail(std::string message);

    BrotliDecoderState* state;
    const uint8_t* nextIn;
    size_t availableIn;
    uint64_t expectedSize;
    uint64_t produced = 0;
    bool finished = false;
    std::string error;
};

}  // namespace karvaleescapedesktop_lib
