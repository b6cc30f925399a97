// Ogg Vorbis, the form the game's clips are stored in.
//
// ReadOggVorbisInfo walks the Ogg pages without decoding anything: the identification header gives
// the channel count and rate, the last page's granule position the exact length in frames (the
// encoder trims the final block to it), so a clip knows its length the moment it is loaded.
// DecodeOggVorbis turns the whole stream into 16-bit PCM (stb_vorbis); the browser decodes clips
// itself and never calls it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kv {

struct OggVorbisInfo {
    int channels = 0;
    int sampleRate = 0;
    uint64_t frames = 0;  // per channel
};

// True when `bytes` begin with an Ogg page ("OggS"); says nothing about what the stream holds.
bool LooksLikeOgg(std::span<const uint8_t> bytes);

// False with `error` set (no name prefix) for anything but a complete Ogg stream whose first packet
// is a Vorbis identification header of 1 or 2 channels.
bool ReadOggVorbisInfo(std::span<const uint8_t> bytes, OggVorbisInfo& info, std::string* error);

// Interleaved samples of the whole stream. False with `error` set when stb_vorbis refuses it.
bool DecodeOggVorbis(std::span<const uint8_t> bytes, std::vector<int16_t>& samples, int& channels, int& sampleRate,
                     std::string* error);

}  // namespace kv
