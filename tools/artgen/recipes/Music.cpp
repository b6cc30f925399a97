// Music and jingles. Loops are written on a grid of whole beats; every note that rings past the end
// of a loop wraps to its start (Clip::Mix), and the reverb runs over the loop twice, so each loop
// joins without a jump.
#include <algorithm>
#include <cmath>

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
    dsp::Add(k, [](float t) { return std::sin(dsp::kTwoPi * (48 * t + 60 * (1 - std::exp(-t * 30)) / 30)) * dsp::Hit(t, 0.002f, 0.12f); });
    c.Mix(k, at, gain);
}

void Hat(Clip& c, float at, std::uint64_t seed, float gain) {
    c.Mix(dsp::NoiseBurst(kRate, 0.06f, seed, 0.001f, 0.012f, BT::HighPass, 6000, 0.7f), at, gain);
}

void Bgm(ArtContext& ctx, const std::string& name) {
    // 12 s: four slow minor chords, a distant heartbeat, a bell now and then.
    Clip c(kRate, 12.0, true);
    const std::vector<std::vector<int>> chords = {{33, 45, 48, 52}, {29, 41, 45, 48}, {26, 38, 41, 45}, {28, 40, 44, 47}};
    for (std::size_t i = 0; i < chords.size(); ++i)
        c.Mix(dsp::Pad(kRate, 4.2f, Chord(chords[i]), 700, 1.2f, 1.8f, 300 + i), 3.0 * static_cast<double>(i), 0.9f);
    for (int b = 0; b < 8; ++b) {
        Kick(c, 1.5f * static_cast<float>(b), 0.35f);
        Kick(c, 1.5f * static_cast<float>(b) + 0.28f, 0.22f);
    }
    const int bells[] = {76, 72, 74, 71};
    for (int i = 0; i < 4; ++i) c.Mix(dsp::Bell(kRate, 4.0f, Midi(static_cast<float>(bells[i])), 2.0f), 3.0 * i + 2.0, 0.12f);
    dsp::AddReverb(c, 1.8f, 0.85f, 0.4f, 0.5f);
    Emit(ctx, name, c, -4);
}

void MainMenu(ArtContext& ctx, const std::string& name) {
    // 8 s at 120 bpm: a music-box arpeggio in sixteenths over a dark pad (D minor, B flat, F, A).
    Clip c(kRate, 8.0, true);
    const std::vector<std::vector<int>> chords = {{50, 53, 57, 62}, {46, 50, 53, 58}, {41, 45, 48, 53}, {45, 49, 52, 57}};
    for (std::size_t i = 0; i < 4; ++i) {
        c.Mix(dsp::Pad(kRate, 2.8f, Chord({chords[i][0] - 12, chords[i][0], chords[i][2]}), 900, 0.5f, 0.9f, 400 + i), 2.0 * i, 0.6f);
        const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int s = 0; s < 8; ++s) {
            int note = chords[i][static_cast<std::size_t>(pattern[s])] + 12;
            c.Mix(dsp::Pluck(kRate, 1.2f, Midi(static_cast<float>(note)), 0.9f), 2.0 * i + 0.25 * s, s == 0 ? 0.5f : 0.35f);
        }
    }
    dsp::AddReverb(c, 1.5f, 0.8f, 0.45f, 0.4f);
    Emit(ctx, name, c, -4);
}

void CharacterSelect(ArtContext& ctx, const std::string& name) {
    // 6 s at 100 bpm (0.3 s eighths): a tense pulse in E minor against C, with a ticking hat.
    Clip c(kRate, 6.0, true);
    Rng rng(500);
    for (int e = 0; e < 20; ++e) {
        float t = 0.3f * static_cast<float>(e);
        int root = (e / 10) % 2 == 0 ? 40 : 36;
        Clip bass(kRate, 0.28);
        double ph = 0;
        float f = Midi(static_cast<float>(root + (e % 4 == 3 ? 7 : 0)));
        Biquad lp(BT::LowPass, 500, 1.2f, kRate);
        dsp::Add(bass, [&](float tt) {
            ph += f / kRate;
            return lp.Process(dsp::Osc(Wave::Saw, ph)) * dsp::Ahr(tt, 0.005f, 0.28f, 0.08f);
        });
        c.Mix(bass, t, 0.5f);
        Hat(c, t + 0.15f, rng.Next(), e % 2 ? 0.15f : 0.08f);
        if (e % 10 == 0) c.Mix(dsp::Pad(kRate, 3.4f, Chord({root + 12, root + 19, root + 24}), 1400, 0.4f, 1.0f, 510 + e), t, 0.35f);
    }
    c.Mix(dsp::Bell(kRate, 3.0f, Midi(83), 1.4f), 2.7, 0.12f);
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
    const std::vector<std::vector<int>> chords = {{45, 57, 60, 64}, {41, 53, 57, 60}, {36, 55, 60, 64}, {43, 55, 59, 62}};
    for (std::size_t i = 0; i < 4; ++i) c.Mix(dsp::Pad(kRate, 3.0f, Chord(chords[i]), 1100, 0.7f, 1.1f, 700 + i), 2.0 * i, 0.7f);
    const int melody[] = {76, 74, 72, 71, 69, 72, 67, 71};
    for (int i = 0; i < 8; ++i) c.Mix(dsp::Bell(kRate, 3.0f, Midi(static_cast<float>(melody[i])), 1.3f), 1.0 * i, 0.22f);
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
        c.Mix(dsp::Pad(kRate, beat * 4.5f, Chord(ch), 1800, 0.2f, 0.8f, 1200 + static_cast<std::uint64_t>(bar)), t0, 0.5f);
        for (int s = 0; s < 8; ++s) {
            int note = ch[static_cast<std::size_t>((s * 3) % 5)] + 12;
            c.Mix(dsp::Pluck(kRate, 0.6f, Midi(static_cast<float>(note)), 0.4f), t0 + beat * 0.5f * static_cast<float>(s), 0.3f);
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
