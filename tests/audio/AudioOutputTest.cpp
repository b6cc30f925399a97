/*
 * Checks the numbers that leave the audio system: the gains, rates and positions of each frame's
 * voices, and the samples mixed from them. A Tick turns playing sources into VoiceFrames, which
 * LastFrame exposes and an attached back end receives; AudioMixer then reads the clips, sums them,
 * applies the master volume and bends the result into full scale. Some tests cover one stage
 * alone, others run the whole path. The master volume is shared by all tests, so those that change
 * it set it back to 1.
 */
#include "tests/audio/AudioFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kv::test {
namespace {

// One distance and the gain expected for it: minDistance / d, with d first held between
// minDistance and maxDistance. For 200 with limits 2 and 20 that is 2 / 20 = 0.1.
struct RolloffCase {
    float distance, minDistance, maxDistance, gain;
};

TEST(AudioRolloff, LogarithmicBetweenMinAndMaxHeldOutside) {
    const RolloffCase cases[] = {
        {0.0f, 1, 500, 1.0f},   // at the listener
        {0.5f, 1, 500, 1.0f},   // inside minDistance
        {1.0f, 1, 500, 1.0f},   // at minDistance
        {2.0f, 1, 500, 0.5f},   // 1 / d between
        {10.0f, 2, 20, 0.2f},   // min / d
        {20.0f, 2, 20, 0.1f},   // at maxDistance
        {200.0f, 2, 20, 0.1f},  // beyond: held at min / max
        {3.0f, 5, 4, 1.0f},     // max below min counts as min
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AudioSource::RolloffGain(c.distance, c.minDistance, c.maxDistance), c.gain, 1e-6)
            << "distance " << c.distance << " min " << c.minDistance << " max " << c.maxDistance;
}

TEST(AudioSpatial, SystemAppliesRolloffPanAndBlendForTheListenerPose) {
    AudioWorld w;
    SceneObject* camera = SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<AudioListener>();
    camera->GetTransform().SetPosition(Vec3{0, 1, 0});

    // The listener stands at (0, 1, 0) looking along +z, so these are 4 m ahead, 3 m to the right
    // and 100 m ahead. Flat keeps its spatialBlend, and its distance must not matter.
    AudioSource* ahead = w.Source("Ahead", Vec3{0, 1, 4});
    AudioSource* right = w.Source("Right", Vec3{3, 1, 0});
    AudioSource* flat = w.Source("Flat", Vec3{0, 1, 100});
    for (AudioSource* s : {ahead, right}) {
        s->spatialBlend = 1;
        s->minDistance = 1;
        s->maxDistance = 50;
    }
    ahead->volume = 0.8f;
    for (AudioSource* s : {ahead, right, flat}) s->PlayOneShot(w.Clip("C", 1.0));
    w.Frames(1);
    // In the order the sources were made and played: ahead, right, flat.
    const auto& voices = w.audio.LastFrame();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_NEAR(voices[0].gainLeft, 0.8f * 0.25f, 1e-5);  // straight ahead: both sides alike
    EXPECT_NEAR(voices[0].gainRight, 0.8f * 0.25f, 1e-5);
    EXPECT_NEAR(voices[1].gainRight, 1.0f / 3, 1e-5);  // hard right: the far side is silent
    EXPECT_NEAR(voices[1].gainLeft, 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(voices[2].gainLeft, 1.0f);  // non-positional: no distance, no pan
    EXPECT_FLOAT_EQ(voices[2].gainRight, 1.0f);

    // Turning the listener round 180 degrees swaps the sides.
    camera->GetTransform().SetRotation(Euler(0, 180, 0));
    w.Frames(1);
    // The distance is still 3, so the gain of 1/3 stays and just changes sides.
    EXPECT_NEAR(w.audio.LastFrame()[1].gainLeft, 1.0f / 3, 1e-5);
    EXPECT_NEAR(w.audio.LastFrame()[1].gainRight, 0.0f, 1e-5);
}

// No listener is added either, so the gains must come out finite without a pose to measure from.
TEST(AudioSpatial, OddFieldValuesGiveFiniteGainsAndRates) {
    AudioWorld w;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    AudioSource* a = w.Source("A", Vec3{2, 0, 0});
    a->volume = nan;
    a->pitch = inf;
    a->spatialBlend = nan;
    AudioSource* b = w.Source("B", Vec3{0, 0, 0});
    b->spatialBlend = 1;
    // With the source at the origin as well, min / distance would be 0 / 0.
    b->minDistance = 0;
    b->maxDistance = nan;
    b->pitch = nan;
    for (AudioSource* s : {a, b}) {
        s->clip = w.Clip("C", 1.0);
        s->Play();
        s->SetTime(nan);
        // A negative scale must not turn into a negative gain.
        s->PlayOneShot(s->clip, -3);
    }
    w.Frames(2);
    // Two voices for each source, its own clip and the one-shot. That all four survive two frames
    // also shows that an infinite pitch does not run the 1 s clip to its end at once.
    ASSERT_EQ(w.audio.LastFrame().size(), 4u);
    for (const VoiceFrame& v : w.audio.LastFrame()) {
        for (float x : {v.gainLeft, v.gainRight, v.rate}) {
            EXPECT_TRUE(std::isfinite(x)) << v.id;
            EXPECT_GE(x, 0.0f) << v.id;
        }
        EXPECT_TRUE(std::isfinite(v.position)) << v.id;
    }
}

TEST(AudioMaster, VolumeIsClampedToZeroToTwo) {
    const std::pair<float, float> cases[] = {
        {-1, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1}, {2, 2}, {3, 2}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto [in, out] : cases) {
        AudioListener::SetVolume(in);
        EXPECT_EQ(AudioListener::Volume(), out) << "set " << in;
    }
    AudioListener::SetVolume(1);
}

TEST(AudioMaster, SoftLimitIsIdentityBelowTheKneeAndNeverPassesOne) {
    // Compared exactly: up to 0.8 the limiter may not alter a sample at all.
    for (float x : {0.0f, 0.1f, -0.5f, 0.8f, -0.8f}) EXPECT_EQ(SoftLimit(x), x);
    float previous = 0;
    for (float x = 0; x < 50; x += 0.01f) {
        float y = SoftLimit(x);
        ASSERT_LE(y, 1.0f) << x;
        ASSERT_GE(y, previous) << "monotonic at " << x;
        ASSERT_EQ(SoftLimit(-x), -y) << "odd symmetric at " << x;
        previous = y;
    }
    // NaN becomes silence and infinity full scale, so neither reaches the output.
    EXPECT_EQ(SoftLimit(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(SoftLimit(std::numeric_limits<float>::infinity()), 1.0f);
}

// Four full-scale voices at volume 1.5 and master volume 2 sum to 12 times full scale: the output
// bends towards 1 with the input's sign, never wrapping to the other side.
TEST(AudioMaster, LoudMixAtMasterTwoStaysWithinFullScaleWithoutWrapping) {
    AudioWorld w;
    std::vector<int16_t> square(4410);
    // A full-scale square wave that changes sign every 50 samples, which makes a wrapped sample
    // show up as a sign change in the wrong place.
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? -32768 : 32767;
    AudioClip* loud = w.catalog.Add(AudioClip::FromSamples("Loud", square, 1, 44100));
    AudioMixer mixer;
    w.audio.SetBackend(&mixer);
    AudioSource* s = w.Source();
    s->volume = 1.5f;
    for (int i = 0; i < 4; ++i) s->PlayOneShot(loud);
    for (float master : {1.0f, 2.0f}) {
        AudioListener::SetVolume(master);
        // The mixer gets its voices from the Tick, so a new master volume needs a frame before it
        // can be heard in Mix.
        w.Frames(1);
        std::vector<float> out(2 * 735);
        mixer.Mix(out.data(), 735);
        // Lengths of the stretches of equal sign, measured on the left channel.
        std::vector<int> runs{0};
        for (size_t i = 0; i < out.size(); i += 2) {
            ASSERT_LE(std::fabs(out[i]), 1.0f) << "sample " << i;
            ASSERT_GE(std::fabs(out[i]), 0.99f) << "deep in the limiter, never wrapped towards 0, at " << i;
            ASSERT_EQ(out[i], out[i + 1]);
            if (i > 0 && (out[i] > 0) != (out[i - 2] > 0)) runs.push_back(0);
            ++runs.back();
        }
        // The sign follows the square: it flips every 50 samples and nowhere else.
        ASSERT_GT(runs.size(), 3u);
        // The first and last runs are cut short by the edges of the block, so they are left out.
        for (size_t r = 1; r + 1 < runs.size(); ++r) EXPECT_EQ(runs[r], 50) << "run " << r;
    }
    // A quiet voice passes unchanged (times the master volume).
    AudioListener::SetVolume(2);
    // Drops the four loud one-shots, which would otherwise still be in the mix.
    s->Stop();
    s->volume = 0.25f;
    s->PlayOneShot(loud);
    w.Frames(1);
    std::vector<float> out(2 * 10);
    mixer.Mix(out.data(), 10);
    // 0.25 times master 2 gives 0.5, below the knee, so nothing is bent.
    EXPECT_NEAR(out[0], 0.5f * 32767 / 32768, 1e-4);
    AudioListener::SetVolume(1);
    // The mixer is declared after the world and so is destroyed first; the system must not keep a
    // pointer to it.
    w.audio.SetBackend(nullptr);
}

TEST(AudioMixer, PitchAndSampleRateSetTheReadSpeed) {
    // A ramp at 22050 Hz read at pitch 2 into 44100 Hz advances one source frame per output frame.
    std::vector<int16_t> ramp(100);
    // Each sample is its own index times 100, so an output value tells which source frame was
    // read.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(i * 100);
    auto clip = AudioClip::FromSamples("Ramp", ramp, 1, 22050);
    AudioMixer mixer(44100);
    VoiceFrame v;
    v.id = 1;
    v.clip = clip.get();
    v.rate = 2;
    // Positions are in seconds: this is source frame 10.
    v.position = 10.0 / 22050;
    mixer.Submit(std::span<const VoiceFrame>(&v, 1), 1);
    float out[8];
    mixer.Mix(out, 4);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[2 * i], (10 + i) * 100 / 32768.0f, 1e-6) << i;
    // The same voice submitted again continues; a new generation jumps.
    mixer.Submit(std::span<const VoiceFrame>(&v, 1), 1);
    mixer.Mix(out, 1);
    // Frames 10 to 13 have been read, so 14 is next, although the submitted position still says
    // 10. For a voice it knows, the mixer keeps its own place.
    EXPECT_NEAR(out[0], 14 * 100 / 32768.0f, 1e-6);
    // A changed generation makes the mixer take the submitted position again, back to frame 10.
    v.generation = 1;
    mixer.Submit(std::span<const VoiceFrame>(&v, 1), 1);
    mixer.Mix(out, 1);
    EXPECT_NEAR(out[0], 10 * 100 / 32768.0f, 1e-6);
}

}  // namespace
}  // namespace kv::test
