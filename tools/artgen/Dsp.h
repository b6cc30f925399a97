// The small synthesizer the clips are made with: oscillators, noise, envelopes, biquad filters and
// a Schroeder reverb. Everything is a plain function of its seed and parameters.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/artgen/Clip.h"
#include "tools/artgen/Rng.h"

namespace kv::artgen::dsp {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 6.28318530717959f;

enum class Wave { Sine, Triangle, Saw, Square };

// One sample of a band-limited-enough oscillator at phase `phase` (in cycles, any value).
float Osc(Wave wave, double phase);

// Envelope: linear attack, exponential decay with time constant `decay` (seconds).
inline float Hit(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}
// Attack-hold-release with linear ramps; zero outside [0, length].
float Ahr(float t, float attack, float length, float release);

class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass, Peak };
    Biquad() = default;
    Biquad(Type type, float freq, float q, int sampleRate, float gainDb = 0) { Set(type, freq, q, sampleRate, gainDb); }
    void Set(Type type, float freq, float q, int sampleRate, float gainDb = 0);
    float Process(float x) {
        float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

private:
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
};

class Reverb {
public:
    // `size` scales the delay lines (1 = a mid-sized room), `damp` 0..1 darkens the tail.
    Reverb(int sampleRate, float size, float feedback, float damp);
    float Process(float x);

private:
    struct Line {
        std::vector<float> buf;
        std::size_t pos = 0;
        float store = 0;
    };
    std::vector<Line> combs, allpasses;
    float feedback, damp;
};

// Runs `process` over every sample; for a looping clip it runs over the buffer twice and keeps the
// second pass, so the filter and reverb state at the end flows into the start and the loop joins
// without a jump.
void Process(Clip& clip, const std::function<float(float)>& process);
// Adds reverb with `wet` mix, keeping the dry signal.
void AddReverb(Clip& clip, float size, float feedback, float damp, float wet);
// Fills with `gen(t, i)` added to the current samples (t in seconds).
void Add(Clip& clip, const std::function<float(float)>& gen);

// Ready-made voices, each rendered into a fresh clip of the given rate.
Clip Tone(int rate, float seconds, float freq, Wave wave, float attack, float decay, float gain = 1);
Clip NoiseBurst(int rate, float seconds, std::uint64_t seed, float attack, float decay, Biquad::Type type, float freq,
                float q);
// A struck metal object: inharmonic partials with their own decays.
Clip Metal(int rate, float seconds, float base, std::uint64_t seed, float decay, int partials = 6);
// A soft pad chord: detuned saws through a low-pass, slow attack and release.
Clip Pad(int rate, float seconds, const std::vector<float>& freqs, float cutoff, float attack, float release,
         std::uint64_t seed);
// A plucked/piano-like note: a few harmonics with faster-decaying highs.
Clip Pluck(int rate, float seconds, float freq, float decay);
// A bell: partials at 1, 2.0, 2.76, 5.4 with long decay.
Clip Bell(int rate, float seconds, float freq, float decay);

inline float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

}  // namespace kv::artgen::dsp
