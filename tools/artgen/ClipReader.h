// Reads the clips that artgen writes (Ogg Vorbis) and plain 16-bit PCM WAV files, for the contact
// sheet and the tests.
#pragma once

#include <string>
#include <vector>

namespace kv::artgen {

struct ClipData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, -1..1
};

// Told apart by their first bytes. False with `error` set for a missing file, a damaged Ogg Vorbis
// stream, or a WAV file that is anything but RIFF/WAVE PCM 16-bit.
bool ReadClipFile(const std::string& path, ClipData& out, std::string& error);

}  // namespace kv::artgen
