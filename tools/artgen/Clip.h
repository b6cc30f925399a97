// A mono (or interleaved stereo) float sound buffer, and its stored forms: Ogg Vorbis (what the game
// carries) and WAV (16-bit PCM).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv::artgen {

class Clip {
public:
    Clip(int sampleRate, double seconds, bool loops = false, int channels = 1);

    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    bool Loops() const { return loops; }
    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double Seconds() const { return static_cast<double>(Frames()) / sampleRate; }
    std::vector<float>& Samples() { return samples; }
    const std::vector<float>& Samples() const { return samples; }
    float& At(std::size_t frame, int channel = 0) { return samples[frame * channels + channel]; }

    // Adds `other` (same rate and channel count) starting at `atSeconds`, scaled by `gain`; the part
    // past the end wraps to the start for a looping clip and is dropped otherwise.
    void Mix(const Clip& other, double atSeconds, float gain = 1);
    // Scales the clip so that its peak sits at `peakDb` dBFS (never above -1 dBFS) and removes any
    // DC offset. A silent clip stays silent.
    void Normalize(float peakDb = -1.5f);
    // Fades the first and last `seconds` (one-shots: no click at start or end).
    void FadeEdges(double inSeconds, double outSeconds);
    float Peak() const;

    std::vector<std::uint8_t> EncodeWav() const;
    // Ogg Vorbis at `quality` (libvorbis's VBR scale, -0.1 to 1). The bytes depend only on the
    // samples. Lossy coding overshoots sharp peaks a little: if the decoded stream peaks above
    // -1 dBFS, the clip is encoded again a little quieter, so no stored clip reaches full scale.
    std::vector<std::uint8_t> EncodeVorbis(float quality) const;

private:
    int sampleRate;
    int channels;
    bool loops;
    std::vector<float> samples;
};

}  // namespace kv::artgen
