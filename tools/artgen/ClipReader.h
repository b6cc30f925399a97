// Reads the 16-bit PCM WAV files that artgen writes (and any plain PCM16 WAV), for the contact sheet
// and the tests.
#pragma once

#include <string>
#include <vector>

namespace kv::artgen {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, -1..1
};

// False with `error` set for a missing file or anything but RIFF/WAVE PCM 16-bit.
bool ReadWav(const std::string& path, WavData& out, std::string& error);

}  // namespace kv::artgen
