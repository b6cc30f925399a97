/*
 * Wraps the Brotli library's streaming decoder around one compressed buffer that is available in
 * full from the start. Each Read continues where the previous one stopped, while a running total
 * is compared with the expected size. DecodeAll is a loop over Read that gathers the pieces into
 * one vector.
 */
#include "src/lib/BrotliDecoder.h"

namespace karvaleescapedesktop_lib {

BrotliDecoder::BrotliDecoder(std::span<const uint8_t> compressed, uint64_t expectedSize)
    : state(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)),
      nextIn(compressed.data()),
      availableIn(compressed.size()),
      expectedSize(expectedSize) {}

BrotliDecoder::~BrotliDecoder() {
    BrotliDecoderDestroyInstance(state);
}

// A non-empty error is also the failed state: later reads return -1 and the first message stays.
int64_t BrotliDecoder::Fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return -1;
}

int64_t BrotliDecoder::Read(std::span<uint8_t> out) {
    if (!error.empty()) return -1;
    if (state == nullptr) return Fail("brotli: cannot create a decoder");
    // An empty buffer also yields 0, so callers must pass room for at least one byte to recognise
    // the end by it.
    if (out.empty()) return 0;
    if (finished) {
        return produced == expectedSize ? 0 : Fail("brotli: stream ended early");
    }
    uint8_t* nextOut = out.data();
    size_t availableOut = out.size();
    // The call advances nextIn and lowers availableIn, which is how the next Read resumes.
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(state, &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
    const size_t written = out.size() - availableOut;
    produced += written;
    // Tested before the result, so surplus bytes fail even when the decoder itself reports
    // success.
    if (produced > expectedSize) return Fail("brotli: stream is longer than its table entry");
    switch (result) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            finished = true;
            if (produced != expectedSize) return Fail("brotli: stream ended early");
            break;
        // The buffer is full and the stream goes on; the next Read fetches the rest.
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            break;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            // All input was handed over at construction, so a request for more can't be met.
            return Fail("brotli: stream is truncated");
        case BROTLI_DECODER_RESULT_ERROR:
        default:
            return Fail(std::string("brotli: ") + BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state)));
    }
    return static_cast<int64_t>(written);
}

bool BrotliDecoder::DecodeAll(std::span<const uint8_t> compressed, uint64_t expectedSize,
                              std::vector<uint8_t>* out, std::string* error) {
    BrotliDecoder decoder(compressed, expectedSize);
    out->resize(expectedSize);
    uint64_t at = 0;
    for (;;) {
        // One spare byte past the expected end lets the decoder report a stream that runs long.
        uint8_t spare = 0;
        // With expectedSize 10, the window is the spare byte once at reaches 10; an eleventh byte
        // makes produced 11 and Read fails.
        std::span<uint8_t> window =
            at < out->size() ? std::span<uint8_t>(*out).subspan(at) : std::span<uint8_t>(&spare, 1);
        const int64_t n = decoder.Read(window);
        if (n < 0) {
            if (error != nullptr) *error = decoder.Error();
            return false;
        }
        if (n == 0) return true;
        at += static_cast<uint64_t>(n);
    }
}

}  // namespace karvaleescapedesktop_lib
