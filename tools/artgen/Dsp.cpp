/*
 * Builds sounds sample by sample and runs effects over finished ones. The generators make a new
 * mono, non-looping clip and fill it through `Add`, with callbacks that may keep phases, noise and
 * filter memory between calls, so samples have to be visited once and in order. `Process` replaces
 * samples instead and treats looping clips specially. Both walk the raw sample array as one
 * stream, so they suit mono clips.
 */
#include "tools/artgen/Dsp.h"

#include <algorithm>

namespace kv::artgen::dsp {

// `phase` counts cycles and may be negative, as only its fraction is used: -0.25 becomes 0.75. The
// triangle starts at -1, crosses 0 at 0.25 and peaks at 0.5.
float Osc(Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(p * 6.283185307179586));
        case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Saw: return static_cast<float>(2 * p - 1);
        case Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
    }
    return 0;
}

// Where the two ramps overlap, the lower one wins. With length 1 and release 0.2, t = 0.9 gives
// 0.5. A zero attack or release is allowed, since its division is then never reached.
float Ahr(float t, float attack, float length, float release) {
    if (t < 0 || t > length) return 0;
    float g = 1;
    if (t < attack) g = t / attack;
    if (t > length - release) g = std::min(g, (length - t) / release);
    return g;
}

void Biquad::Set(Type type, float freq, float q, int sampleRate, float gainDb) {
    freq = std::clamp(freq, 10.0f, static_cast<float>(sampleRate) * 0.45f);
    float w = kTwoPi * freq / static_cast<float>(sampleRate);
    float cw = std::cos(w), sw = std::sin(w), alpha = sw / (2 * q);
    // Only the peak shape uses A. Its gain at the centre is A squared, hence 40 rather than 20: 6
    // dB gives A = 1.41 and a gain of about 2.
    float A = std::pow(10.0f, gainDb / 40.0f);
    float a0 = 1;
    switch (type) {
        case Type::LowPass:
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = (1 - cw) / 2;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case Type::BandPass:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case Type::Peak:
            b0 = 1 + alpha * A;
            b1 = -2 * cw;
            b2 = 1 - alpha * A;
            a0 = 1 + alpha / A;
            a1 = -2 * cw;
            a2 = 1 - alpha / A;
            break;
    }
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 /= a0;
    a2 /= a0;
}

Reverb::Reverb(int sampleRate, float size, float feedback, float damp) : feedback(feedback), damp(damp) {
    const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491};
    const int allpassLengths[] = {556, 441, 341};
    // The lengths are in samples at 44100 Hz: at 22050 Hz and size 1, 1116 becomes 558. The floor
    // of 8 keeps the buffers from being empty, which the modulo in `Process` needs.
    float k = static_cast<float>(sampleRate) / 44100.0f * size;
    for (int len : combLengths)
        combs.push_back(
            {std::vector<float>(static_cast<std::size_t>(std::max(8.0f, static_cast<float>(len) * k)), 0.0f)});
    for (int len : allpassLengths)
        allpasses.push_back(
            {std::vector<float>(static_cast<std::size_t>(std::max(8.0f, static_cast<float>(len) * k)), 0.0f)});
}

// The combs run side by side and are summed; the allpass stages then follow one another to smear
// the echoes. A comb repeats its input after its buffer length, and `damp` dulls the repeats.
// `feedback` has to stay below 1 for the tail to die away.
float Reverb::Process(float x) {
    float out = 0;
    for (Line& c : combs) {
        float y = c.buf[c.pos];
        c.store = y * (1 - damp) + c.store * damp;
        c.buf[c.pos] = x * 0.1f + c.store * feedback;
        c.pos = (c.pos + 1) % c.buf.size();
        out += y;
    }
    for (Line& a : allpasses) {
        float b = a.buf[a.pos];
        a.buf[a.pos] = out + b * 0.5f;
        a.pos = (a.pos + 1) % a.buf.size();
        out = b - out;
    }
    return out;
}

void Process(Clip& clip, const std::function<float(float)>& process) {
    std::vector<float>& s = clip.Samples();
    // A loop is run twice and the first pass thrown away, so the second starts with the state left
    // by the clip's end and a filter or reverb tail carries across the seam.
    if (clip.Loops()) {
        std::vector<float> copy = s;
        for (float v : copy) process(v);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = process(copy[i]);
    } else {
        for (float& v : s) v = process(v);
    }
}

void AddReverb(Clip& clip, float size, float feedback, float damp, float wet) {
    Reverb reverb(clip.SampleRate(), size, feedback, damp);
    Process(clip, [&](float x) { return x + wet * reverb.Process(x); });
}

void Add(Clip& clip, const std::function<float(float)>& gen) {
    std::vector<float>& s = clip.Samples();
    float dt = 1.0f / static_cast<float>(clip.SampleRate());
    for (std::size_t i = 0; i < s.size(); ++i) s[i] += gen(static_cast<float>(i) * dt);
}

Clip Tone(int rate, float seconds, float freq, Wave wave, float attack, float decay, float gain) {
    Clip c(rate, seconds);
    double phase = 0;
    Add(c, [&](float t) {
        phase += freq / static_cast<double>(rate);
        return Osc(wave, phase) * Hit(t, attack, decay) * gain;
    });
    return c;
}

Clip NoiseBurst(int rate, float seconds, std::uint64_t seed, float attack, float decay, Biquad::Type type, float freq,
                float q) {
    Clip c(rate, seconds);
    Rng rng(seed);
    Biquad f(type, freq, q, rate);
    // The envelope comes after the filter, so it shapes the filter's ringing too.
    Add(c, [&](float t) { return f.Process(rng.Bipolar()) * Hit(t, attack, decay); });
    return c;
}

Clip Metal(int rate, float seconds, float base, std::uint64_t seed, float decay, int partials) {
    Clip c(rate, seconds);
    Rng rng(seed);
    std::vector<float> freqs, decays, gains;
    for (int i = 0; i < partials; ++i) {
        // Partial 0 stays within 3 percent of `base`, while partial 3 lands somewhere from about
        // 3.6 to 6.3 times it, seldom on a whole multiple.
        freqs.push_back(base * (1 + static_cast<float>(i) * rng.Range(0.9f, 1.7f)) * rng.Range(0.97f, 1.03f));
        decays.push_back(decay * rng.Range(0.3f, 1.0f) / (1 + static_cast<float>(i) * 0.3f));
        gains.push_back(rng.Range(0.4f, 1.0f) / (1 + static_cast<float>(i) * 0.4f));
    }
    Add(c, [&](float t) {
        float v = 0;
        for (int i = 0; i < partials; ++i)
            v += std::sin(kTwoPi * freqs[static_cast<std::size_t>(i)] * t) * gains[static_cast<std::size_t>(i)] *
                 Hit(t, 0.0008f, decays[static_cast<std::size_t>(i)]);
        return v;
    });
    return c;
}

Clip Pad(int rate, float seconds, const std::vector<float>& freqs, float cutoff, float attack, float release,
         std::uint64_t seed) {
    Clip c(rate, seconds);
    Rng rng(seed);
    struct V {
        double phase, step;
    };
    std::vector<V> voices;
    for (float f : freqs)
        for (int d = 0; d < 3; ++d) {
            // Three saws per note, at 0.996, 1 and 1.004 times its pitch, beat slowly against each
            // other; the random start phases keep them from lining up at the start.
            float detune = 1 + (static_cast<float>(d) - 1) * 0.004f;
            voices.push_back({rng.Uniform(), f * detune / static_cast<double>(rate)});
        }
    Biquad lp(Biquad::Type::LowPass, cutoff, 0.8f, rate);
    Biquad lp2(Biquad::Type::LowPass, cutoff * 1.3f, 0.7f, rate);
    // Dividing by the voice count keeps big chords from getting louder than small ones; `freqs`
    // needs at least one entry.
    float norm = 1.0f / static_cast<float>(voices.size());
    Add(c, [&](float t) {
        float v = 0;
        for (V& voice : voices) {
            voice.phase += voice.step;
            v += Osc(Wave::Saw, voice.phase);
        }
        return lp2.Process(lp.Process(v * norm)) * Ahr(t, attack, seconds, release);
    });
    return c;
}

Clip Pluck(int rate, float seconds, float freq, float decay) {
    Clip c(rate, seconds);
    Add(c, [&](float t) {
        float v = 0;
        for (int h = 1; h <= 6; ++h) {
            // Upper partials are stretched a little sharp, as on a stiff string: h = 6 sits at
            // about 6.17 times `freq`. They rise with h, so the first one past the limit can end
            // the loop.
            float fh = freq * static_cast<float>(h) * (1 + 0.0008f * static_cast<float>(h * h));
            if (fh > static_cast<float>(rate) * 0.45f) break;
            v += std::sin(kTwoPi * fh * t) / static_cast<float>(h) *
                 Hit(t, 0.003f, decay / (0.6f + 0.5f * static_cast<float>(h)));
        }
        return v * Ahr(t, 0, seconds, 0.02f);
    });
    return c;
}

Clip Bell(int rate, float seconds, float freq, float decay) {
    Clip c(rate, seconds);
    const float ratios[] = {1.0f, 2.0f, 2.76f, 5.4f, 8.93f};
    const float gains[] = {1.0f, 0.6f, 0.45f, 0.25f, 0.12f};
    Add(c, [&](float t) {
        float v = 0;
        for (int i = 0; i < 5; ++i) {
            float f = freq * ratios[i];
            if (f > static_cast<float>(rate) * 0.45f) continue;
            v += std::sin(kTwoPi * f * t) * gains[i] * Hit(t, 0.002f, decay / (1 + static_cast<float>(i) * 0.8f));
        }
        // The last 20 ms fade to zero, so a note that is still ringing doesn't end in a click.
        return v * Ahr(t, 0, seconds, 0.02f);
    });
    return c;
}

}  // namespace kv::artgen::dsp
