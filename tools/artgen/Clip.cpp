#include "tools/artgen/Clip.h"

#include <algorithm>
#include <cmath>

namespace kv::artgen {

Clip::Clip(int sampleRate, double seconds, bool loops, int channels)
    : sampleRate(sampleRate), channels(channels), loops(loops),
      samples(static_cast<std::size_t>(std::llround(seconds * sampleRate)) * static_cast<std::size_t>(channels), 0.0f) {}

void Clip::Mix(const Clip& other, double atSeconds, float gain) {
    std::size_t frames = Frames();
    if (frames == 0) return;
    auto start = static_cast<long long>(std::llround(atSeconds * sampleRate));
    for (std::size_t f = 0; f < other.Frames(); ++f) {
        long long t = start + static_cast<long long>(f);
        if (loops) {
            t %= static_cast<long long>(frames);
            if (t < 0) t += static_cast<long long>(frames);
        } else if (t < 0 || t >= static_cast<long long>(frames)) {
            continue;
        }
        for (int c = 0; c < channels; ++c) {
            int oc = other.channels == 1 ? 0 : c;
            samples[static_cast<std::size_t>(t) * channels + c] += other.samples[f * other.channels + oc] * gain;
        }
    }
}

float Clip::Peak() const {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Clip::Normalize(float peakDb) {
    if (samples.empty()) return;
    for (int c = 0; c < channels; ++c) {
        double sum = 0;
        for (std::size_t f = 0; f < Frames(); ++f) sum += samples[f * channels + c];
        auto mean = static_cast<float>(sum / static_cast<double>(Frames()));
        for (std::size_t f = 0; f < Frames(); ++f) samples[f * channels + c] -= mean;
    }
    float peak = Peak();
    if (peak <= 1e-9f) return;
    float target = std::pow(10.0f, std::min(peakDb, -1.2f) / 20.0f);
    float k = target / peak;
    for (float& s : samples) s *= k;
}

void Clip::FadeEdges(double inSeconds, double outSeconds) {
    std::size_t frames = Frames();
    auto fin = std::min(frames, static_cast<std::size_t>(inSeconds * sampleRate));
    auto fout = std::min(frames, static_cast<std::size_t>(outSeconds * sampleRate));
    for (std::size_t f = 0; f < fin; ++f) {
        float g = static_cast<float>(f) / static_cast<float>(fin);
        for (int c = 0; c < channels; ++c) samples[f * channels + c] *= g;
    }
    for (std::size_t f = 0; f < fout; ++f) {
        float g = static_cast<float>(f) / static_cast<float>(fout);
        for (int c = 0; c < channels; ++c) samples[(frames - 1 - f) * channels + c] *= g;
    }
}

std::vector<std::uint8_t> Clip::EncodeWav() const {
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    out.reserve(44 + samples.size() * 2);
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float s : samples) {
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

}  // namespace kv::artgen
