// Music and jingles. Loops are written on a grid of whole beats; every note that rings past the end
// of a loop wraps to its start (Clip::Mix), and the reverb runs over the loop twice, so each loop
// joins without a jump.
#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/artgen/Noise.h"
#include "tools/artgen/recipes/SoundKit.h"

namespace kv::artgen {
namespace {

using dsp::Biquad;
using dsp::Midi;
using dsp::Wave;
using BT = Biquad::Type;

std::vector<float> Chord(const std::vector<int>& notes) {
    std::vector<float> f;
    for (int n : notes) f.push_back(Midi(static_cast<float>(n)));
    return f;
}

void Kick(Clip& c, float at, float gain) {
    Clip k(kRate, 0.4);
    dsp::Add(k, [](float t) {
        return std::sin(dsp::kTwoPi * (48 * t + 60 * (1 - std::exp(-t * 30)) / 30)) * dsp::Hit(t, 0.002f, 0.12f);
    });
    c.Mix(k, at, gain);
}

// A heartbeat: `beats` double beats `period` s apart from `start`, the second of each `gap` s after
// the first; `gains(b)` gives beat b's two gains.
template <class Gains>
void Heartbeat(Clip& c, float start, float period, int beats, float gap, Gains gains) {
    for (int b = 0; b < beats; ++b) {
        const float at = start + period * static_cast<float>(b);
        const auto [first, second] = gains(b);
        Kick(c, at, first);
        Kick(c, at + gap, second);
    }
}

void Hat(Clip& c, float at, std::uint64_t seed, float gain) {
    c.Mix(dsp::NoiseBurst(kRate, 0.06f, seed, 0.001f, 0.012f, BT::HighPass, 6000, 0.7f), at, gain);
}

void Bgm(ArtContext& ctx, const std::string& name) {
    // 48 s, the main scene's whole stay: four phrases of four slow chords, 3 s each, so that the
    // loop is not heard as one. A: the minor cadence under a distant heartbeat; B: the same
    // cadence darkened (a flat second, a minor subdominant), the heartbeat quicker and a bell
    // that rubs a semitone; C: the heartbeat gone, a low drone and metal creaking far off; D: the
    // cadence again, thinner, the heartbeat coming back. Wind under all of it, swelling twice.
    constexpr double kLength = 48.0;
    Clip c(kRate, kLength, true);
    const std::vector<std::vector<int>> chords = {
        {33, 45, 48, 52}, {29, 41, 45, 48}, {26, 38, 41, 45}, {28, 40, 44, 47},  // A: Am F Dm E
        {33, 45, 48, 52}, {34, 46, 50, 53}, {26, 38, 41, 44}, {28, 40, 44, 47},  // B: Am Bb Ddim E
        {33, 40, 45, 51}, {29, 36, 41, 47}, {33, 40, 44, 51}, {28, 35, 40, 46},  // C: drone, clusters
        {33, 45, 48, 52}, {29, 41, 45, 48}, {26, 38, 41, 45}, {28, 40, 44, 47},  // D: Am F Dm E
    };
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const bool drone = i >= 8 && i < 12;
        c.Mix(dsp::Pad(kRate, 4.2f, Chord(chords[i]), drone ? 450.0f : 700.0f, 1.2f, 1.8f, 300 + i),
              3.0 * static_cast<double>(i), drone ? 0.75f : (i >= 12 ? 0.7f : 0.9f));
    }
    // The heartbeat: one beat every 1.5 s in A, every 1.2 s in B, none in C, fading in over D.
    Heartbeat(c, 0.0f, 1.5f, 8, 0.28f, [](int) { return std::pair{0.35f, 0.22f}; });
    Heartbeat(c, 12.0f, 1.2f, 10, 0.26f, [](int) { return std::pair{0.38f, 0.24f}; });
    Heartbeat(c, 36.0f, 1.5f, 8, 0.28f, [](int b) {
        const float gain = 0.1f + 0.25f * static_cast<float>(b) / 7.0f;
        return std::pair{gain, gain * 0.63f};
    });
    // Bells: the first phrase's four, then the darker ones of B, a single high one in C and a
    // falling line in D.
    const struct {
        double at;
        int note;
        float gain;
    } bells[] = {{2.0, 76, 0.12f},   {5.0, 72, 0.12f},  {8.0, 74, 0.12f},  {11.0, 71, 0.12f}, {14.0, 76, 0.1f},
                 {14.08, 77, 0.07f}, {17.0, 74, 0.11f}, {20.5, 68, 0.1f},  {23.0, 71, 0.1f},  {31.0, 87, 0.05f},
                 {38.0, 76, 0.09f},  {41.0, 74, 0.09f}, {44.0, 72, 0.09f}, {46.0, 71, 0.1f}};
    for (const auto& bell : bells)
        c.Mix(dsp::Bell(kRate, 4.0f, Midi(static_cast<float>(bell.note)), 2.0f), bell.at, bell.gain);
    // Far-off metal in the drone phrase: a pipe knocked, a door's hinge.
    c.Mix(dsp::Metal(kRate, 3.0f, 95, 310, 0.9f), 26.5, 0.12f);
    c.Mix(dsp::Metal(kRate, 2.5f, 140, 311, 0.6f), 29.2, 0.08f);
    c.Mix(dsp::Metal(kRate, 3.0f, 72, 312, 1.1f), 33.4, 0.1f);
    // The wind: low-passed noise whose level swells with a 24 s period, so it joins at the loop.
    Rng rng(313);
    Biquad wind(BT::BandPass, 380, 0.6f, kRate);
    dsp::Add(c, [&](float t) {
        float swell = 0.5f - 0.5f * std::cos(dsp::kTwoPi * t / 24.0f);
        return wind.Process(rng.Bipolar()) * (0.02f + 0.07f * swell);
    });
    dsp::AddReverb(c, 1.8f, 0.85f, 0.4f, 0.5f);
    Emit(ctx, name, c, -4);
}

void MainMenu(ArtContext& ctx, const std::string& name) {
    // 32 s at 120 bpm: the music-box arpeggio in sixteenths over a dark pad (D minor, B flat, F,
    // A), four times through: as it is, with a bell melody above, rising an octave in a turned
    // pattern, and thinned to a few notes before it starts again.
    Clip c(kRate, 32.0, true);
    const std::vector<std::vector<int>> chords = {
        {50, 53, 57, 62}, {46, 50, 53, 58}, {41, 45, 48, 53}, {45, 49, 52, 57}};
    const int rising[] = {0, 1, 2, 3, 2, 1, 2, 3};
    const int turned[] = {3, 2, 1, 2, 3, 2, 1, 0};
    const int melody[] = {74, 70, 72, 73};
    for (int pass = 0; pass < 4; ++pass) {
        for (std::size_t i = 0; i < 4; ++i) {
            const double at = 8.0 * pass + 2.0 * static_cast<double>(i);
            c.Mix(dsp::Pad(kRate, 2.8f, Chord({chords[i][0] - 12, chords[i][0], chords[i][2]}), 900, 0.5f, 0.9f,
                           400 + static_cast<std::uint64_t>(pass * 4) + i),
                  at, pass == 3 ? 0.7f : 0.6f);
            for (int s = 0; s < 8; ++s) {
                if (pass == 3 && s % 4 != 0) continue;
                const int index = (pass == 2 ? turned : rising)[s];
                const int note = chords[i][static_cast<std::size_t>(index)] + (pass == 2 ? 24 : 12);
                c.Mix(dsp::Pluck(kRate, 1.2f, Midi(static_cast<float>(note)), 0.9f), at + 0.25 * s,
                      s == 0 ? 0.5f : (pass == 2 ? 0.25f : 0.35f));
            }
            if (pass == 1) c.Mix(dsp::Bell(kRate, 3.0f, Midi(static_cast<float>(melody[i])), 1.6f), at + 0.5, 0.14f);
        }
    }
    dsp::AddReverb(c, 1.5f, 0.8f, 0.45f, 0.4f);
    Emit(ctx, name, c, -4);
}

void CharacterSelect(ArtContext& ctx, const std::string& name) {
    // 24 s at 100 bpm (0.3 s eighths): a tense pulse with a ticking hat, its root moving every
    // ten eighths (E, C, E, C, then A, F, B flat, B), the last two bars with a fifth above and a
    // faster hat, and a bell that answers each half.
    constexpr int kEighths = 80;
    Clip c(kRate, 0.3 * kEighths, true);
    Rng rng(500);
    const int roots[] = {40, 36, 40, 36, 33, 41, 34, 35};
    for (int e = 0; e < kEighths; ++e) {
        float t = 0.3f * static_cast<float>(e);
        const int bar = e / 10;
        int root = roots[bar];
        Clip bass(kRate, 0.28);
        double ph = 0;
        float f = Midi(static_cast<float>(root + (e % 4 == 3 ? 7 : 0)));
        Biquad lp(BT::LowPass, bar >= 6 ? 700 : 500, 1.2f, kRate);
        dsp::Add(bass, [&](float tt) {
            ph += f / kRate;
            return lp.Process(dsp::Osc(Wave::Saw, ph)) * dsp::Ahr(tt, 0.005f, 0.28f, 0.08f);
        });
        c.Mix(bass, t, 0.5f);
        Hat(c, t + 0.15f, rng.Next(), e % 2 ? 0.15f : 0.08f);
        if (bar >= 6) Hat(c, t, rng.Next(), 0.06f);
        if (e % 10 == 0) {
            std::vector<int> pad = {root + 12, root + 19, root + 24};
            if (bar >= 6) pad.push_back(root + 31);
            c.Mix(dsp::Pad(kRate, 3.4f, Chord(pad), 1400, 0.4f, 1.0f, 510 + static_cast<std::uint64_t>(e)), t, 0.35f);
        }
    }
    c.Mix(dsp::Bell(kRate, 3.0f, Midi(83), 1.4f), 2.7, 0.12f);
    c.Mix(dsp::Bell(kRate, 3.0f, Midi(79), 1.4f), 8.7, 0.1f);
    c.Mix(dsp::Bell(kRate, 3.0f, Midi(81), 1.4f), 14.7, 0.12f);
    c.Mix(dsp::Bell(kRate, 3.0f, Midi(82), 1.4f), 20.7, 0.12f);
    dsp::AddReverb(c, 1.2f, 0.75f, 0.45f, 0.3f);
    Emit(ctx, name, c, -4);
}

void NoiseLoop(ArtContext& ctx, const std::string& name) {
    Clip c(kRate, 2.0, true);
    Rng rng(600);
    Biquad lp(BT::LowPass, 5000, 0.7f, kRate);
    dsp::Add(c, [&](float) {
        float hiss = lp.Process(rng.Bipolar()) * 0.4f;
        float crackle = rng.Chance(0.0015f) ? rng.Bipolar() : 0;
        return hiss + crackle;
    });
    Emit(ctx, name, c, -6);
}

void Highlight(ArtContext& ctx, const std::string& name) {
    // 8 s: A minor, F, C, G at 2 s each, a slow bell melody on top.
    Clip c(kRate, 8.0, true);
    const std::vector<std::vector<int>> chords = {
        {45, 57, 60, 64}, {41, 53, 57, 60}, {36, 55, 60, 64}, {43, 55, 59, 62}};
    for (std::size_t i = 0; i < 4; ++i)
        c.Mix(dsp::Pad(kRate, 3.0f, Chord(chords[i]), 1100, 0.7f, 1.1f, 700 + i), 2.0 * i, 0.7f);
    const int melody[] = {76, 74, 72, 71, 69, 72, 67, 71};
    for (int i = 0; i < 8; ++i)
        c.Mix(dsp::Bell(kRate, 3.0f, Midi(static_cast<float>(melody[i])), 1.3f), 1.0 * i, 0.22f);
    dsp::AddReverb(c, 1.7f, 0.84f, 0.4f, 0.5f);
    Emit(ctx, name, c, -4);
}

void LoadingMusic(ArtContext& ctx, const std::string& name) {
    // 4.983 s: a drone that rises and a pulse that quickens into a hit.
    float len = 4.983f;
    Clip c(kRate, len);
    c.Mix(dsp::Pad(kRate, len, Chord({33, 40, 45, 52}), 600, 2.5f, 0.6f, 800), 0, 0.8f);
    float t = 0.2f, gap = 0.6f;
    while (t < len - 0.6f) {
        Kick(c, t, 0.5f);
        t += gap;
        gap = std::max(0.12f, gap * 0.8f);
    }
    Kick(c, len - 0.55f, 0.9f);
    c.Mix(dsp::Metal(kRate, 0.55f, 180, 801, 0.3f), len - 0.55f, 0.4f);
    dsp::AddReverb(c, 1.4f, 0.75f, 0.45f, 0.3f);
    Emit(ctx, name, c, -2);
}

void VelvetTitle(ArtContext& ctx, const std::string& name) {
    // 2.549 s: a reversed shimmer that lands on a glassy chord.
    float len = 2.549f;
    Clip c(kRate, len);
    Clip swell = dsp::NoiseBurst(kRate, 0.9f, 900, 0.001f, 0.4f, BT::BandPass, 5000, 0.9f);
    std::reverse(swell.Samples().begin(), swell.Samples().end());
    c.Mix(swell, 0, 0.6f);
    for (int n : {69, 72, 76, 79, 84}) c.Mix(dsp::Bell(kRate, 1.7f, Midi(static_cast<float>(n)), 1.0f), 0.9, 0.3f);
    c.Mix(dsp::Pad(kRate, 1.65f, Chord({45, 57, 64}), 1500, 0.05f, 1.0f, 901), 0.9, 0.6f);
    dsp::AddReverb(c, 1.5f, 0.8f, 0.4f, 0.4f);
    Emit(ctx, name, c, -2);
}

void LoadingSting(ArtContext& ctx, const std::string& name) {
    float len = 1.8f;
    Clip c(kRate, len);
    Kick(c, 0, 1.0f);
    c.Mix(dsp::Metal(kRate, 2.0f, 110, 1000, 0.8f), 0, 0.5f);
    Rng rng(1001);
    for (int i = 0; i < 6; ++i) {
        Clip blip = dsp::Tone(kRate, 0.05f, rng.Range(800, 2400), Wave::Square, 0.001f, 0.02f, 0.3f);
        c.Mix(blip, 0.05 + 0.06 * i, 1.0f);
    }
    c.Mix(dsp::Pad(kRate, 2.0f, Chord({28, 35, 40}), 500, 0.01f, 1.6f, 1002), 0, 0.8f);
    dsp::AddReverb(c, 1.5f, 0.8f, 0.4f, 0.4f);
    Emit(ctx, name, c, -1.5f);
}

void TitleJingle(ArtContext& ctx, const std::string& name) {
    // The start button's sound: a hit, a shriek of strings and a bell that hangs in the dark.
    float len = 2.6f;
    Clip c(kRate, len);
    Kick(c, 0, 1.0f);
    c.Mix(dsp::Pad(kRate, 1.4f, Chord({64, 65, 70, 71}), 3500, 0.01f, 1.0f, 1100), 0, 0.6f);
    c.Mix(dsp::Bell(kRate, 2.6f, Midi(57), 1.6f), 0.35, 0.5f);
    c.Mix(dsp::Bell(kRate, 2.6f, Midi(63), 1.6f), 0.37, 0.35f);
    Clip drop(kRate, 2.0);
    dsp::Add(drop, [](float t) { return std::sin(dsp::kTwoPi * (70 * t - 15 * t * t)) * dsp::Hit(t, 0.01f, 0.5f); });
    c.Mix(drop, 0, 0.7f);
    dsp::AddReverb(c, 1.7f, 0.85f, 0.4f, 0.45f);
    Emit(ctx, name, c, -1.5f);
}

void AlbumClip(ArtContext& ctx, const std::string& name) {
    // "Velvet RADIANT": four seconds of the album — a dreamy synth-pop phrase at 110 bpm.
    float len = 4.0f;
    Clip c(kRate, len);
    float beat = 60.0f / 110.0f;
    const std::vector<std::vector<int>> chords = {{45, 57, 60, 64, 67}, {41, 53, 57, 60, 64}, {48, 55, 60, 64, 67}};
    for (int bar = 0; bar < 3; ++bar) {
        float t0 = static_cast<float>(bar) * beat * 4;
        if (t0 >= len) break;
        const std::vector<int>& ch = chords[static_cast<std::size_t>(bar)];
        c.Mix(dsp::Pad(kRate, beat * 4.5f, Chord(ch), 1800, 0.2f, 0.8f, 1200 + static_cast<std::uint64_t>(bar)), t0,
              0.5f);
        for (int s = 0; s < 8; ++s) {
            int note = ch[static_cast<std::size_t>((s * 3) % 5)] + 12;
            c.Mix(dsp::Pluck(kRate, 0.6f, Midi(static_cast<float>(note)), 0.4f),
                  t0 + beat * 0.5f * static_cast<float>(s), 0.3f);
        }
        for (int k = 0; k < 4; ++k) Kick(c, t0 + beat * static_cast<float>(k), 0.6f);
    }
    c.FadeEdges(0.01, 1.2);
    dsp::AddReverb(c, 1.4f, 0.8f, 0.4f, 0.35f);
    Emit(ctx, name, c, -2);
}

}  // namespace

void AddMusicRecipes(std::vector<Recipe>& r) {
    r.push_back(ClipRecipe("BGM", Bgm));
    r.push_back(ClipRecipe("Main Menu Music", MainMenu));
    r.push_back(ClipRecipe("Character Select Music", CharacterSelect));
    r.push_back(ClipRecipe("Noise Loop", NoiseLoop));
    r.push_back(ClipRecipe("HIGHLIGHT", Highlight));
    r.push_back(ClipRecipe("Loading Music", LoadingMusic));
    r.push_back(ClipRecipe("Velvet Title", VelvetTitle));
    r.push_back(ClipRecipe("LOADING", LoadingSting));
    r.push_back(ClipRecipe("KARVALE ESCAPE", TitleJingle));
    r.push_back(ClipRecipe("Velvet RADIANT", AlbumClip));
}

}  // namespace kv::artgen
