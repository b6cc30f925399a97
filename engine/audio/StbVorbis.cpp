// The one translation unit that holds stb_vorbis's implementation (memory streams only), and the
// decoder built on it.
#include "engine/audio/OggVorbis.h"

#include <limits>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace kv {

bool DecodeOggVorbis(std::span<const uint8_t> bytes, std::vector<int16_t>& samples, int& channels, int& sampleRate,
                     std::string* error) {
    samples.clear();
    if (bytes.size() > size_t(std::numeric_limits<int>::max())) {
        if (error) *error = "stream too large";
        return false;
    }
    int code = 0;
    stb_vorbis* decoder = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &code, nullptr);
    if (!decoder) {
        if (error) *error = "stb_vorbis cannot open the stream (error " + std::to_string(code) + ")";
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(decoder);
    channels = info.channels;
    sampleRate = int(info.sample_rate);
    // One packet gives at most half the long block size; read each straight into the output.
    constexpr int kMostFramesPerPacket = 4096;
    for (;;) {
        const size_t at = samples.size();
        samples.resize(at + size_t(kMostFramesPerPacket) * size_t(channels));
        const int got = stb_vorbis_get_frame_short_interleaved(decoder, channels, samples.data() + at,
                                                               kMostFramesPerPacket * channels);
        samples.resize(at + size_t(got) * size_t(channels));
        if (got == 0) break;
    }
    code = stb_vorbis_get_error(decoder);
    stb_vorbis_close(decoder);
    // The end of the stream reads as "unexpected end of file" in memory mode; anything else is damage.
    if (code != VORBIS__no_error && code != VORBIS_unexpected_eof) {
        if (error) *error = "stb_vorbis stopped with error " + std::to_string(code);
        return false;
    }
    return true;
}

}  // namespace kv
