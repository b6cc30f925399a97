// Sound effects: footsteps, doors, locks, interface ticks, scares and ambiences.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/artgen/Noise.h"
#include "tools/artgen/recipes/SoundKit.h"

namespace kv::artgen {
namespace {

using dsp::Biquad;
using dsp::Wave;
using BT = Biquad::Type;

// A hard-soled step on grit-covered concrete: heel thump, scuff and a few grains of grit.
void Footstep(ArtContext& ctx, const std::string& name, int index) {
    // The seed depends on nothing but the clip name, so the numbered steps differ from one another
    // and renaming a clip changes its sound. Draws come from one stream: adding or removing one
    // shifts the values of those after it.
    Rng rng(HashName(name.c_str()));
    // Lengths cycle through three values: index 1 gives 0.34 s, 2 gives 0.36 s and 3 gives 0.32 s,
    // then the pattern repeats.
    Clip c(kRate, 0.32 + 0.02 * (index % 3));
    float heel = rng.Range(0.0f, 0.01f);
    c.Mix(dsp::Tone(kRate, 0.12f, rng.Range(70, 95), Wave::Sine, 0.002f, 0.025f, 0.9f), heel);
    c.Mix(dsp::NoiseBurst(kRate, 0.2f, rng.Next(), 0.001f, rng.Range(0.018f, 0.03f), BT::BandPass, rng.Range(500, 900),
                          0.9f),
          heel, 1.6f);
    // The toe lands 60 to 100 ms after the heel, so at 0.11 s at the latest. Its 0.18 s burst then
    // ends by 0.29 s, inside even the shortest clip.
    float toe = heel + rng.Range(0.06f, 0.1f);
    c.Mix(dsp::NoiseBurst(kRate, 0.18f, rng.Next(), 0.004f, rng.Range(0.02f, 0.04f), BT::BandPass,
                          rng.Range(1400, 2600), 1.2f),
          toe, 1.1f);
    // Grit is scattered around the toe, from 20 ms before it to 80 ms after. As the toe is never
    // earlier than 0.06 s, no grain starts before time zero.
    for (int g = 0; g < 6; ++g)
        c.Mix(dsp::NoiseBurst(kRate, 0.01f, rng.Next(), 0.0002f, 0.0015f, BT::HighPass, 3000, 0.7f),
              toe + rng.Range(-0.02f, 0.08f), rng.Range(0.3f, 0.8f));
    // Reverb comes after all the layers are mixed so that they share one room. Emit then
    // normalises the result, so the gains above set the balance between layers and not the final
    // loudness.
    dsp::AddReverb(c, 0.6f, 0.55f, 0.5f, 0.12f);
    Emit(ctx, name, c, -4.0f);
}

// Builds a latch or key click from a very short noise burst plus a quieter ring tuned a little
// lower: freq 2200 rings at 1760 with 40% of the gain. It uses both seed and seed + 1, and leaves
// reverb and normalising to the caller.
void Click(Clip& c, float at, std::uint64_t seed, float freq, float gain) {
    c.Mix(dsp::NoiseBurst(kRate, 0.03f, seed, 0.0002f, 0.003f, BT::BandPass, freq, 1.5f), at, gain);
    c.Mix(dsp::Metal(kRate, 0.08f, freq * 0.8f, seed + 1, 0.012f, 4), at, gain * 0.4f);
}

// A wooden door hinge: a sawtooth whose pitch wanders, through a resonant band-pass.
Clip Creak(float seconds, std::uint64_t seed, float pitch, float bright) {
    Clip c(kRate, seconds);
    Rng rng(seed);
    Noise wobble(static_cast<std::uint32_t>(seed));
    // The two resonances stay put while the pitch wanders, as the body of a door would. bright
    // scales both: 1.8 moves them from 900 and 2100 Hz to 1620 and 3780 Hz, for a smaller, harder
    // hinge.
    Biquad bp(BT::BandPass, 900 * bright, 3, kRate), bp2(BT::BandPass, 2100 * bright, 4, kRate);
    double phase = 0;
    dsp::Add(c, [&](float t) {
        float f = pitch * (0.8f + 0.5f * wobble.Value(t * 6, 0.5f));
        // The phase is summed sample by sample because the frequency keeps changing; multiplying
        // the current frequency by t would make the waveform jump. This needs the lambda to run
        // once per sample, in time order.
        phase += f / kRate;
        // Stick-slip: the hinge catches in short bursts.
        float grab = 0.5f + 0.5f * std::sin(dsp::kTwoPi * f * 0.13f * t);
        // grab stays between 0 and 1, so the saw's level moves between 0.4 and 1.0 and the hinge
        // never falls silent between catches.
        float v = dsp::Osc(Wave::Saw, phase) * (0.4f + 0.6f * grab * grab);
        return (bp.Process(v) + 0.6f * bp2.Process(v)) * dsp::Ahr(t, 0.08f, seconds, 0.25f);
    });
    return c;
}

// Adds a low sine for the pitch and a burst of noise below 400 Hz for the body. Only the sine
// follows freq, so 48 reads as a heartbeat and 180 as a small bolt, with the same kind of noise in
// both.
void Thud(Clip& c, float at, std::uint64_t seed, float freq, float gain) {
    c.Mix(dsp::Tone(kRate, 0.5f, freq, Wave::Sine, 0.002f, 0.09f, 1.0f), at, gain);
    c.Mix(dsp::NoiseBurst(kRate, 0.3f, seed, 0.001f, 0.04f, BT::LowPass, 400, 0.7f), at, gain * 1.5f);
}

// A Thud with a long metallic ring over it. The ring takes seed + 5 so that it does not reuse the
// seed of the thud's noise.
void Impact(Clip& c, float at, std::uint64_t seed, float low, float metal, float gain) {
    Thud(c, at, seed, low, gain);
    c.Mix(dsp::Metal(kRate, 1.6f, metal, seed + 5, 0.5f, 7), at, gain * 0.45f);
}

void Beep(Clip& c, float at, float freq, float len, float gain, Wave wave = Wave::Sine) {
    // The tone is built in a clip of its own so that its phase and envelope start at zero wherever
    // the beep is placed, then it is mixed in at the requested time.
    Clip b(kRate, len);
    double phase = 0;
    dsp::Add(b, [&](float t) {
        phase += freq / kRate;
        return dsp::Osc(wave, phase) * dsp::Ahr(t, 0.004f, len, 0.01f);
    });
    c.Mix(b, at, gain);
}

// A dissonant string cluster: detuned saws across a tritone, bowed hard then released.
Clip Cluster(float seconds, float root, std::uint64_t seed, float attack) {
    // 1.06 is about a semitone and 1.414 a tritone; 2.12 and 2.83 repeat those two an octave
    // higher. A root of 180 Hz gives about 191, 255, 382 and 509 Hz above it.
    std::vector<float> freqs = {root, root * 1.06f, root * 1.414f, root * 2.12f, root * 2.83f};
    Clip c = dsp::Pad(kRate, seconds, freqs, 2600, attack, seconds * 0.6f, seed);
    return c;
}

// Breath-like whisper: noise through moving formant band-passes, in short phrases.
Clip Whisper(float seconds, std::uint64_t seed) {
    Clip c(kRate, seconds);
    Rng rng(seed);
    Noise n(static_cast<std::uint32_t>(seed));
    // These start without settings because the loop calls Set before Process on every sample, the
    // first included.
    Biquad f1, f2;
    dsp::Add(c, [&](float t) {
        // Different speeds and second coordinates into the same noise keep the two formants moving
        // independently, which sounds more like a mouth than two filters sliding together.
        float a = n.Value(t * 3, 1), b = n.Value(t * 4, 7);
        f1.Set(BT::BandPass, 600 + 900 * a, 6, kRate);
        f2.Set(BT::BandPass, 1600 + 1500 * b, 8, kRate);
        float x = rng.Bipolar();
        float syll = std::pow(std::max(0.0f, std::sin(dsp::kPi * t * 3.1f + 3 * n.Value(t, 3))), 2.0f);
        // syll opens about 1.5 times a second. Its clamp to zero comes before the squaring, and it
        // is what leaves gaps between phrases: squaring the negative half of the sine would turn
        // each gap into another phrase.
        return (f1.Process(x) + f2.Process(x)) * syll;
    });
    return c;
}

void MakeScaryBack(ArtContext& ctx, const std::string& name, int index) {
    Rng rng(HashName(name.c_str()));
    float len = 2.1f;
    Clip c(kRate, len);
    // Each case only adds layers to c; the reverb and Emit after the switch apply to all of them.
    // Any index outside 1 to 5 takes the string cluster, which is how clip 06 gets its sound.
    switch (index) {
        case 1: {  // low swell with a heartbeat under it
            c.Mix(dsp::Pad(kRate, len, {dsp::Midi(31), dsp::Midi(38), dsp::Midi(44)}, 500, 1.5f, 1.2f, rng.Next()), 0,
                  1.0f);
            // Each beat is a pair of thuds 0.22 s apart, the second lower and softer, repeating
            // every 0.85 s: 0.6 and 0.82 s, then 1.45 and 1.67 s.
            for (int i = 0; i < 3; ++i) {
                Thud(c, 0.6f + 0.85f * static_cast<float>(i), rng.Next(), 48, 0.7f);
                Thud(c, 0.82f + 0.85f * static_cast<float>(i), rng.Next(), 44, 0.45f);
            }
            break;
        }
        case 2: {  // metal scraped across concrete
            Clip scrape(kRate, len);
            Noise n(7);
            Biquad bp(BT::BandPass, 1800, 9, kRate);
            Rng r(rng.Next());
            dsp::Add(scrape, [&](float t) {
                // Slow noise moves the scrape's tone, while the much faster noise on the next line
                // roughens its loudness. The separate second coordinates keep the two unrelated.
                bp.Set(BT::BandPass, 1200 + 1400 * n.Value(t * 2.5f, 1), 12, kRate);
                return bp.Process(r.Bipolar()) * dsp::Ahr(t, 0.8f, len, 1.0f) * (0.6f + 0.4f * n.Value(t * 30, 2));
            });
            c.Mix(scrape, 0, 1.2f);
            c.Mix(dsp::Metal(kRate, len, 310, rng.Next(), 1.5f), 0.9f, 0.25f);
            break;
        }
        case 3: {  // whispers
            c.Mix(Whisper(len, rng.Next()), 0, 1.0f);
            // Two notes a semitone apart, about 220 and 233 Hz, beat against each other roughly 13
            // times a second and make the quiet bed uneasy.
            c.Mix(dsp::Pad(kRate, len, {dsp::Midi(57), dsp::Midi(58)}, 1200, 1.0f, 1.5f, rng.Next()), 0, 0.25f);
            break;
        }
        case 4: {  // distant knocks in a hollow room
            // The first three knocks are evenly spaced at 0.3, 0.72 and 1.14 s. The last is held
            // back by a further 0.3 s and falls at 1.86 s, still inside the 2.1 s clip.
            for (int i = 0; i < 4; ++i)
                Thud(c, 0.3f + 0.42f * static_cast<float>(i) + (i == 3 ? 0.3f : 0), rng.Next(), 110, 0.8f);
            break;
        }
        case 5: {  // reversed cymbal swell into a thump
            Clip swell = dsp::NoiseBurst(kRate, len, rng.Next(), 0.001f, 0.5f, BT::HighPass, 3500, 0.7f);
            std::vector<float>& s = swell.Samples();
            // Reversing a burst that starts suddenly and dies away turns it into a swell that
            // stops suddenly at its end.
            std::reverse(s.begin(), s.end());
            // Starting 0.3 s early puts the swell's peak near 1.8 s instead of at the very end of
            // the clip, so it meets the thump at 1.78 s. Move one and the other must move with it.
            c.Mix(swell, -0.3f, 0.8f);
            Thud(c, len - 0.32f, rng.Next(), 55, 0.9f);
            break;
        }
        default: {  // high string cluster creeping up
            Clip cl = Cluster(len, dsp::Midi(76), rng.Next(), 1.4f);
            c.Mix(cl, 0, 1.0f);
            break;
        }
    }
    dsp::AddReverb(c, 1.4f, 0.8f, 0.4f, 0.45f);
    Emit(ctx, name, c, -3.0f);
}

void MakeJumpscare(ArtContext& ctx, const std::string& name) {
    // The four jumpscares share this code and differ only through the seed taken from their names,
    // which also decides whether a whisper is present.
    Rng rng(HashName(name.c_str()));
    float len = 1.5f;
    Clip c(kRate, len);
    Impact(c, 0.01f, rng.Next(), rng.Range(38, 52), rng.Range(180, 320), 1.0f);
    c.Mix(Cluster(1.6f, rng.Range(180, 300), rng.Next(), 0.01f), 0.0f, 1.3f);
    c.Mix(dsp::NoiseBurst(kRate, 1.0f, rng.Next(), 0.002f, 0.2f, BT::BandPass, rng.Range(1500, 3000), 0.8f), 0, 0.8f);
    // This is the last use of rng, so having a whisper or not does not disturb the values drawn
    // for the impact, strings and noise.
    if (rng.Chance(0.5f)) c.Mix(Whisper(1.2f, rng.Next()), 0.25f, 0.8f);
    dsp::AddReverb(c, 1.2f, 0.75f, 0.4f, 0.35f);
    Emit(ctx, name, c, -1.5f);
}

// Registers a recipe, unlike dsp::Add, which writes samples into a clip; hence the explicit dsp::
// on those calls. The recipe keeps its own copy of the name and hands it back when it runs.
void Add(std::vector<Recipe>& r, const std::string& name, std::function<void(ArtContext&, const std::string&)> make) {
    r.push_back(ClipRecipe(name, std::move(make)));
}

}  // namespace

// Nothing is synthesised here: the lambdas run later, when a recipe is made. They outlive this
// function, so loop counters are captured by value; captures by reference appear only in the
// sample lambdas used during a recipe's own run.
void AddSoundRecipes(std::vector<Recipe>& r) {
    for (int i = 1; i <= 7; ++i) {
        char name[32];
        // The number is padded to two digits, giving Footstep_Cement_01 to 07. The name is copied
        // into the recipe, so this local buffer may be reused on the next pass.
        std::snprintf(name, sizeof name, "Footstep_Cement_%02d", i);
        Add(r, name, [i](ArtContext& ctx, const std::string& n) { Footstep(ctx, n, i); });
    }
    Add(r, "Pickup_Object", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 0.45);
        c.Mix(dsp::NoiseBurst(kRate, 0.25f, 3, 0.02f, 0.06f, BT::BandPass, 2500, 0.6f), 0, 0.6f);
        c.Mix(dsp::Metal(kRate, 0.4f, 1800, 4, 0.09f, 5), 0.05f, 0.7f);
        Click(c, 0.05f, 5, 3000, 0.6f);
        dsp::AddReverb(c, 0.5f, 0.5f, 0.5f, 0.1f);
        Emit(ctx, n, c, -3);
    });
    Add(r, "Switch", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 0.2);
        Click(c, 0.0f, 11, 2200, 1.0f);
        // The second, lower click 45 ms later, with a light thud beneath it, makes the press and
        // the stop of the lever two separate events.
        Click(c, 0.045f, 12, 1500, 0.7f);
        Thud(c, 0.045f, 13, 160, 0.3f);
        Emit(ctx, n, c, -3);
    });
    Add(r, "DoorOpen", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 1.4);
        Click(c, 0.0f, 21, 1700, 0.9f);
        c.Mix(Creak(1.2f, 22, 95, 1.0f), 0.12f, 0.8f);
        dsp::AddReverb(c, 0.9f, 0.6f, 0.5f, 0.18f);
        Emit(ctx, n, c, -3);
    });
    Add(r, "DoorTry", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 0.65);
        // Three rattles at 0.02, 0.15 and 0.28 s, with the click fading from 1.0 through 0.85 to
        // 0.7 while the thud keeps its level.
        for (int i = 0; i < 3; ++i) {
            Click(c, 0.02f + 0.13f * static_cast<float>(i), 30 + static_cast<std::uint64_t>(i), 1300,
                  1.0f - 0.15f * static_cast<float>(i));
            Thud(c, 0.02f + 0.13f * static_cast<float>(i), 40 + static_cast<std::uint64_t>(i), 120, 0.5f);
        }
        dsp::AddReverb(c, 0.8f, 0.55f, 0.5f, 0.12f);
        Emit(ctx, n, c, -3);
    });
    for (const char* name : {"DoorClose", "Door Closed"}) {
        Add(r, name, [](ArtContext& ctx, const std::string& n) {
            Clip c(kRate, 1.0);
            // The creak lasts until 0.35 s, so the thud at 0.33 s and the latch at 0.35 s arrive
            // as it ends. Its seed is the one thing taken from the name, and so the one difference
            // between the two clips.
            c.Mix(Creak(0.35f, HashName(n.c_str()), 120, 1.1f), 0, 0.4f);
            Thud(c, 0.33f, 51, 62, 1.0f);
            Click(c, 0.35f, 52, 1600, 0.8f);
            dsp::AddReverb(c, 1.0f, 0.7f, 0.45f, 0.25f);
            Emit(ctx, n, c, -2);
        });
    }
    Add(r, "Safe Box Open", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 1.3);
        Click(c, 0.0f, 61, 1200, 1.0f);
        Thud(c, 0.0f, 62, 140, 0.5f);
        c.Mix(Creak(0.9f, 63, 230, 1.8f), 0.15f, 0.7f);
        c.Mix(dsp::Metal(kRate, 1.0f, 420, 64, 0.4f), 0.02f, 0.4f);
        dsp::AddReverb(c, 0.7f, 0.6f, 0.5f, 0.15f);
        Emit(ctx, n, c, -3);
    });
    Add(r, "SafeTry", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 0.5);
        Click(c, 0.0f, 71, 900, 1.0f);
        Thud(c, 0.0f, 72, 180, 0.6f);
        Click(c, 0.11f, 73, 800, 0.8f);
        c.Mix(dsp::Metal(kRate, 0.4f, 520, 74, 0.15f), 0.0f, 0.35f);
        Emit(ctx, n, c, -3);
    });
    Add(r, "Locker_Open_Close", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 1.4);
        Click(c, 0.0f, 81, 1100, 1.0f);
        c.Mix(dsp::Metal(kRate, 1.2f, 260, 82, 0.5f), 0.02f, 0.6f);
        c.Mix(Creak(0.6f, 83, 180, 1.4f), 0.1f, 0.5f);
        for (int i = 0; i < 5; ++i)
            Click(c, 0.7f + 0.05f * static_cast<float>(i), 84 + static_cast<std::uint64_t>(i), 1500, 0.35f);
        dsp::AddReverb(c, 0.8f, 0.65f, 0.5f, 0.18f);
        Emit(ctx, n, c, -3);
    });
    Add(r, "Door Trigger", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 2.4);
        Click(c, 0.0f, 91, 900, 1.0f);
        // Two creaks of different pitch overlap to suggest a larger door. They start 0.2 s apart
        // but both finish at 2.2 s, leaving the end of the clip to the reverb.
        c.Mix(Creak(2.1f, 92, 70, 0.8f), 0.1f, 0.9f);
        c.Mix(Creak(1.9f, 93, 82, 0.9f), 0.3f, 0.6f);
        dsp::Add(c, [](float t) { return 0.15f * std::sin(dsp::kTwoPi * 45 * t) * dsp::Ahr(t, 0.3f, 2.4f, 0.6f); });
        dsp::AddReverb(c, 1.3f, 0.75f, 0.45f, 0.3f);
        Emit(ctx, n, c, -2);
    });
    Add(r, "Door Metal", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 1.8);
        Impact(c, 0.0f, 101, 50, 140, 1.0f);
        Click(c, 0.02f, 102, 700, 0.8f);
        c.Mix(Creak(0.8f, 103, 60, 0.6f), 0.25f, 0.4f);
        dsp::AddReverb(c, 1.4f, 0.78f, 0.4f, 0.35f);
        Emit(ctx, n, c, -1.5f);
    });
    Add(r, "KeypadClick", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 0.168);
        Click(c, 0.0f, 111, 2600, 0.6f);
        Beep(c, 0.004f, 1320, 0.11f, 0.5f);
        Emit(ctx, n, c, -4);
    });
    Add(r, "Keycard_Granted", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 0.7);
        // Two rising notes, a fifth apart, signal success; Keycard_Denied falls instead and uses
        // harsher square waves.
        Beep(c, 0.0f, 880, 0.12f, 0.6f, Wave::Triangle);
        Beep(c, 0.14f, 1318.5f, 0.3f, 0.6f, Wave::Triangle);
        Click(c, 0.0f, 121, 2000, 0.3f);
        dsp::AddReverb(c, 0.6f, 0.6f, 0.5f, 0.15f);
        Emit(ctx, n, c, -3);
    });
    Add(r, "Keycard_Denied", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 0.7);
        // Each buzz is a pair of squares about a semitone apart, which beat roughly 14 and then 10
        // times a second. The second pair starts 60 ms after the first ends.
        Beep(c, 0.0f, 233, 0.22f, 0.35f, Wave::Square);
        Beep(c, 0.0f, 247, 0.22f, 0.35f, Wave::Square);
        Beep(c, 0.28f, 175, 0.32f, 0.35f, Wave::Square);
        Beep(c, 0.28f, 185, 0.32f, 0.35f, Wave::Square);
        // The filter lives inside the mutable lambda so that its history carries from one sample
        // to the next. It runs after the mix to soften all four beeps, and before Emit because
        // filtering changes the peak.
        dsp::Process(c, [lp = Biquad(BT::LowPass, 2200, 0.7f, kRate)](float x) mutable { return lp.Process(x); });
        Emit(ctx, n, c, -3);
    });
    Add(r, "PadlockUnlock", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 0.12);
        Click(c, 0.0f, 131, 3200, 1.0f);
        Click(c, 0.018f, 132, 2400, 0.5f);
        Emit(ctx, n, c, -4);
    });
    Add(r, "Shutter", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 3.6);
        Rng rng(141);
        // Slats rattle past the rollers while a motor hums underneath.
        for (float t = 0.1f; t < 3.1f; t += rng.Range(0.05f, 0.09f))
            Click(c, t, rng.Next(), rng.Range(700, 1300), rng.Range(0.3f, 0.6f));
        // The motor speeds up slightly, from 58 Hz at the start to about 80 Hz at 3.6 s, so its
        // phase is accumulated.
        double ph = 0;
        dsp::Add(c, [&](float t) {
            ph += (58 + 6 * t) / kRate;
            return 0.25f * dsp::Osc(Wave::Saw, ph) * dsp::Ahr(t, 0.3f, 3.6f, 0.6f);
        });
        // The low-pass covers the rattle and motor only. The closing impact is added afterwards
        // and keeps its bright ring; at 3.15 s it follows the last rattle, which starts before 3.1
        // s.
        dsp::Process(c, [lp = Biquad(BT::LowPass, 2500, 0.7f, kRate)](float x) mutable { return lp.Process(x); });
        Impact(c, 3.15f, 142, 70, 200, 0.6f);
        dsp::AddReverb(c, 1.2f, 0.7f, 0.45f, 0.25f);
        Emit(ctx, n, c, -2);
    });
    Add(r, "Submarine Effect", [](ArtContext& ctx, const std::string& n) {
        // Two wails per loop (the alarm plays it 4 s unlooped); the sweep is a whole number of
        // cycles, so the loop joins seamlessly.
        Clip c(kRate, 4.0, true);
        double ph = 0;
        dsp::Add(c, [&](float t) {
            float sweep = 0.5f - 0.5f * std::cos(dsp::kTwoPi * t / 2.0f);
            // The pitch swings between 420 and 800 Hz, averaging 610. Over 4 s that is 2440 whole
            // cycles, so the oscillators as well as the sweep return to their starting point.
            // Changing the length or either number can break this.
            ph += (420 + 380 * sweep) / kRate;
            return 0.6f * dsp::Osc(Wave::Triangle, ph) + 0.25f * dsp::Osc(Wave::Square, ph) * 0.5f;
        });
        dsp::Process(c, [lp = Biquad(BT::LowPass, 1800, 0.8f, kRate)](float x) mutable { return lp.Process(x); });
        dsp::AddReverb(c, 1.3f, 0.75f, 0.4f, 0.3f);
        Emit(ctx, n, c, -3);
    });
    Add(r, "error lever sound", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 1.6);
        // The phase 55t - 12t² has the slope 55 - 24t, so the boom drops from 55 Hz to about 21 Hz
        // over its 1.4 s.
        Clip boom(kRate, 1.4);
        dsp::Add(boom,
                 [](float t) { return std::sin(dsp::kTwoPi * (55 * t - 12 * t * t)) * dsp::Hit(t, 0.003f, 0.35f); });
        c.Mix(boom, 0, 1.0f);
        c.Mix(dsp::NoiseBurst(kRate, 0.8f, 151, 0.002f, 0.12f, BT::LowPass, 700, 0.7f), 0, 1.4f);
        c.Mix(dsp::Metal(kRate, 1.4f, 90, 152, 0.6f), 0, 0.3f);
        dsp::AddReverb(c, 1.6f, 0.8f, 0.4f, 0.35f);
        Emit(ctx, n, c, -1.5f);
    });
    Add(r, "ENDING ERROR", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 0.32);
        // The square and saw are 8 Hz apart, which gives the short buzz a rough flutter.
        Beep(c, 0.0f, 150, 0.3f, 0.5f, Wave::Square);
        Beep(c, 0.0f, 158, 0.3f, 0.5f, Wave::Saw);
        dsp::Process(c, [lp = Biquad(BT::LowPass, 3000, 0.7f, kRate)](float x) mutable { return lp.Process(x); });
        Emit(ctx, n, c, -2);
    });
    Add(r, "PaperGrab", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 0.45);
        Rng rng(161);
        // Fourteen tiny crackles at random times, pitches and levels make up the crumple. The
        // latest starts before 0.3 s and lasts 0.06 s, so all of them fit in the clip.
        for (int i = 0; i < 14; ++i)
            c.Mix(dsp::NoiseBurst(kRate, 0.06f, rng.Next(), 0.002f, rng.Range(0.006f, 0.02f), BT::BandPass,
                                  rng.Range(2500, 6000), 0.8f),
                  rng.Range(0.0f, 0.3f), rng.Range(0.3f, 1.0f));
        c.Mix(dsp::NoiseBurst(kRate, 0.3f, 162, 0.03f, 0.08f, BT::HighPass, 1500, 0.7f), 0.0f, 0.4f);
        Emit(ctx, n, c, -4);
    });
    Add(r, "CLICK", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 0.08);
        Click(c, 0.0f, 171, 3500, 1.0f);
        Beep(c, 0.0f, 2400, 0.03f, 0.3f);
        Emit(ctx, n, c, -6);
    });
    Add(r, "Glass Tick", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 0.16);
        c.Mix(dsp::Metal(kRate, 0.16f, 3100, 181, 0.05f, 5), 0, 1.0f);
        Click(c, 0.0f, 182, 5000, 0.4f);
        Emit(ctx, n, c, -6);
    });
    Add(r, "devil talk", [](ArtContext& ctx, const std::string& n) {
        // One voice blip: a low buzz through two vowel formants, pitch falling.
        Clip c(kRate, 0.11);
        double ph = 0;
        Biquad f1(BT::BandPass, 650, 5, kRate), f2(BT::BandPass, 1100, 6, kRate), f3(BT::BandPass, 2400, 8, kRate);
        dsp::Add(c, [&](float t) {
            // The pitch falls from 118 Hz to about 100 Hz over the blip. The filters stay fixed,
            // so the vowel holds while the voice drops.
            ph += (118 - 160 * t) / kRate;
            float x = dsp::Osc(Wave::Saw, ph);
            return (f1.Process(x) + 0.7f * f2.Process(x) + 0.3f * f3.Process(x)) * dsp::Ahr(t, 0.01f, 0.11f, 0.03f);
        });
        Emit(ctx, n, c, -3);
    });
    Add(r, "devil disappear", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 1.6);
        Clip rise = dsp::NoiseBurst(kRate, 0.9f, 191, 0.001f, 0.35f, BT::BandPass, 2400, 1.2f);
        // Turns the decaying burst into a rise that peaks at 0.9 s; the falling tone enters at 0.6
        // s, beneath its loudest part.
        std::reverse(rise.Samples().begin(), rise.Samples().end());
        c.Mix(rise, 0, 1.0f);
        Clip drop(kRate, 1.5);
        dsp::Add(drop,
                 [](float t) { return std::sin(dsp::kTwoPi * (90 * t - 25 * t * t)) * dsp::Hit(t, 0.01f, 0.4f); });
        c.Mix(drop, 0.6f, 0.9f);
        // The two bells are a tritone apart and enter 20 ms after one another, so they clash
        // instead of ringing as a chord.
        c.Mix(dsp::Bell(kRate, 1.3f, 1480, 0.6f), 0.62f, 0.25f);
        c.Mix(dsp::Bell(kRate, 1.3f, 2093, 0.5f), 0.64f, 0.2f);
        dsp::AddReverb(c, 1.6f, 0.82f, 0.35f, 0.45f);
        Emit(ctx, n, c, -2);
    });
    Add(r, "TypeWriter Sound Effect_[cut_4sec]", [](ArtContext& ctx, const std::string& n) {
        // The clip is marked as a loop, so Emit skips the edge fades, which would otherwise leave
        // a dip at every repeat.
        Clip c(kRate, 3.98, true);
        Rng rng(201);
        for (float t = 0.02f; t < 3.95f; t += rng.Range(0.08f, 0.16f)) {
            Click(c, t, rng.Next(), rng.Range(1800, 2600), rng.Range(0.7f, 1.0f));
            // The thud follows its click by 8 ms, so the key is heard just before the weight of
            // the strike.
            Thud(c, t + 0.008f, rng.Next(), rng.Range(180, 240), 0.35f);
        }
        Emit(ctx, n, c, -4);
    });
    Add(r, "FlickeringLight", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 1.4);
        Rng rng(211);
        Clip buzz(kRate, 1.4);
        double ph = 0;
        // The flicker is a row of on and off slots of about 22 ms each. Off still passes 10%, so
        // the tube dims rather than dying. Scaling by 63 keeps the index within the 64 slots, even
        // at t = 1.4.
        std::vector<float> gate(64);
        for (float& g : gate) g = rng.Chance(0.55f) ? 1.0f : 0.1f;
        dsp::Add(buzz, [&](float t) {
            ph += 120.0 / kRate;
            float g = gate[static_cast<std::size_t>(t / 1.4f * 63)];
            return (0.6f * dsp::Osc(Wave::Saw, ph) + 0.3f * dsp::Osc(Wave::Square, ph * 2)) * g;
        });
        // Filtering the buzz before it is mixed leaves the 3 to 6 kHz sparks added below at full
        // brightness.
        dsp::Process(buzz, [lp = Biquad(BT::LowPass, 1600, 0.7f, kRate)](float x) mutable { return lp.Process(x); });
        c.Mix(buzz, 0, 0.5f);
        for (int i = 0; i < 8; ++i)
            Click(c, rng.Range(0.0f, 1.2f), rng.Next(), rng.Range(3000, 6000), rng.Range(0.4f, 0.9f));
        Emit(ctx, n, c, -4);
    });
    for (int i = 1; i <= 6; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Scary Back %02d", i);
        Add(r, name, [i](ArtContext& ctx, const std::string& n) { MakeScaryBack(ctx, n, i); });
    }
    for (const char* name : {"Jumpscare_02", "Jumpscare_05", "Jumpscare_10", "Jumpscare_13"})
        Add(r, name, [](ArtContext& ctx, const std::string& n) { MakeJumpscare(ctx, n); });
    Add(r, "N Collidor", [](ArtContext& ctx, const std::string& n) {
        // Corridor air: wind in a long room, a mains hum and far-off metal settling.
        float len = 6;
        Clip c(kRate, len);
        Rng rng(221);
        Noise wind(222);
        Biquad bp(BT::BandPass, 400, 2, kRate);
        dsp::Add(c, [&](float t) {
            bp.Set(BT::BandPass, 250 + 500 * wind.Value(t * 0.4f, 1), 2.5f, kRate);
            // The swell and fade apply to the wind alone. The 50 and 100 Hz hum is added outside
            // them and holds a steady level, with Emit's short edge fades to soften its start and
            // end.
            return bp.Process(rng.Bipolar()) * (0.4f + 0.6f * wind.Value(t * 0.3f, 5)) * dsp::Ahr(t, 1.5f, len, 2.0f) +
                   0.05f * std::sin(dsp::kTwoPi * 50 * t) + 0.03f * std::sin(dsp::kTwoPi * 100 * t);
        });
        for (int i = 0; i < 4; ++i)
            c.Mix(dsp::Metal(kRate, 2.0f, rng.Range(120, 300), rng.Next(), 0.7f), rng.Range(1.0f, 4.5f), 0.25f);
        dsp::AddReverb(c, 1.8f, 0.84f, 0.35f, 0.4f);
        Emit(ctx, n, c, -6);
    });
    Add(r, "Radio Noise", [](ArtContext& ctx, const std::string& n) {
        Clip c(kRate, 2.0, true);
        Rng rng(231);
        Noise n2(232);
        Biquad bp(BT::BandPass, 1800, 0.8f, kRate);
        double ph = 0;
        // t * 2 runs from 0 to 4 over the clip, matching the noise period of 4 passed below. A
        // different clip length or speed needs a matching period.
        dsp::Add(c, [&](float t) {
            // The warble repeats every 2 s (periodic noise), so the loop does not jump.
            float w = n2.Value(t * 2, 0, 4, 0);
            ph += (700 + 500 * w) / kRate;
            // At 22050 samples a second, a chance of 0.002 gives about 44 crackles a second. They
            // are added after the band-pass, so they stay sharp single-sample ticks.
            float crackle = rng.Chance(0.002f) ? rng.Bipolar() * 4 : 0;
            return bp.Process(rng.Bipolar()) * 0.8f + 0.12f * dsp::Osc(Wave::Sine, ph) + crackle * 0.3f;
        });
        Emit(ctx, n, c, -6);
    });
    Add(r, "Walkie Talkie", [](ArtContext& ctx, const std::string& n) {
        float len = 13;
        Clip c(kRate, len);
        Rng rng(241);
        Click(c, 0.1f, 242, 1500, 1.0f);
        Thud(c, 0.1f, 243, 150, 0.4f);
        // Static comes and goes in bursts, each opened and closed by a squelch beep.
        float t = 0.5f;
        // The time check matters because a burst and its pause take 1.6 to 3 s: at the longest,
        // the sixth would start at 15.5 s, beyond the 13 s clip.
        for (int burst = 0; burst < 6 && t < len - 1; ++burst) {
            float dur = rng.Range(0.8f, 1.6f);
            Beep(c, t, 1000, 0.12f, 0.3f);
            c.Mix(dsp::NoiseBurst(kRate, dur, rng.Next(), 0.02f, dur, BT::BandPass, 1800, 0.9f), t + 0.12f, 0.9f);
            Clip voice(kRate, dur);
            Rng vr(rng.Next());
            Biquad f1(BT::BandPass, 800, 4, kRate);
            double ph = 0;
            // An unintelligible voice: a buzz drifting between 110 and 170 Hz, cut to a fifth of
            // its level about 2.7 times a second to suggest syllables.
            dsp::Add(voice, [&](float tt) {
                ph += (140 + 30 * std::sin(tt * 9)) / kRate;
                return f1.Process(dsp::Osc(Wave::Saw, ph)) * (std::sin(tt * 17) > 0 ? 1.0f : 0.2f);
            });
            c.Mix(voice, t + 0.2f, 0.3f);
            // The three closing beeps end 0.61 s after dur has run out, before the next burst,
            // which is at least 0.8 s away.
            for (int b = 0; b < 3; ++b) Beep(c, t + dur + 0.15f + 0.18f * static_cast<float>(b), 1400, 0.1f, 0.3f);
            t += dur + rng.Range(0.8f, 1.4f);
        }
        // Applied to the whole mix, clicks and beeps included, so that everything seems to come
        // from the same small speaker. No reverb follows, which keeps it close and dry.
        dsp::Process(c, [hp = Biquad(BT::HighPass, 300, 0.7f, kRate)](float x) mutable { return hp.Process(x); });
        Emit(ctx, n, c, -3);
    });
}

}  // namespace kv::artgen
