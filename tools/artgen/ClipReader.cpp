/*
 * Loads a whole file into memory and turns it into interleaved floats, by way of the engine's
 * decoder for Ogg data or a walk over the RIFF chunks otherwise. Both paths divide 16-bit values
 * by 32768, so the results run from -1 to just under 1. On failure `out` may already hold part of
 * the new data, so use it only after a true result.
 */
#include "tools/artgen/ClipReader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/OggVorbis.h"

namespace kv::artgen {

bool ReadClipFile(const std::string& path, ClipData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (kv::LooksLikeOgg(b)) {
        // The headers first: they catch a cut or damaged stream that the decoder would read short.
        kv::OggVorbisInfo info;
        std::vector<std::int16_t> pcm;
        if (!kv::ReadOggVorbisInfo(b, info, &error) ||
            !kv::DecodeOggVorbis(b, pcm, out.channels, out.sampleRate, &error)) {
            error = path + ": " + error;
            return false;
        }
        out.samples.resize(pcm.size());
        for (std::size_t i = 0; i < pcm.size(); ++i) out.samples[i] = static_cast<float>(pcm[i]) / 32768.0f;
        return true;
    }
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                          static_cast<std::uint32_t>(b[at + 3]) << 24);
    };
    auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file: " + path;
        return false;
    }
    bool haveFormat = false;
    for (std::size_t pos = 12; pos + 8 <= b.size();) {
        std::uint32_t size = u32(pos + 4);
        std::size_t body = pos + 8;
        // A chunk that claims more bytes than the file holds ends the walk, so a file cut short
        // fails with the message below the loop.
        if (body + size > b.size()) break;
        // The size test keeps the reads up to body + 15 inside the chunk.
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && size >= 16) {
            if (u16(body) != 1 || u16(body + 14) != 16) {
                error = "not 16-bit PCM: " + path;
                return false;
            }
            out.channels = u16(body + 2);
            out.sampleRate = static_cast<int>(u32(body + 4));
            haveFormat = true;
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0 && haveFormat) {
            out.samples.resize(size / 2);
            for (std::size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<float>(static_cast<std::int16_t>(u16(body + i * 2))) / 32768.0f;
            // A channel count of zero is refused because it is used as a divisor to get the frame
            // count.
            return out.channels > 0;
        }
        // Chunks start on even offsets: a 7-byte body at 20 puts the next header at 28.
        pos = body + size + (size & 1);
    }
    error = "no format or data chunk: " + path;
    return false;
}

}  // namespace kv::artgen
