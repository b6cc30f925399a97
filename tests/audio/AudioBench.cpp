// Audio cost per frame with 32 voices: the logical pass (advance, spatialise, hand over) that
// runs whatever renders the sound, and the CPU mix that a script-processor back end would add.
#include "tests/audio/AudioFixture.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace kv::test {
namespace {

constexpr int kVoices = 32;

std::vector<int16_t> Noise(size_t n) {
    std::vector<int16_t> s(n);
    uint32_t x = 12345;
    for (auto& v : s) {
        x = x * 1664525u + 1013904223u;
        v = int16_t(x >> 16);
    }
    return s;
}

// One Tick of a runtime whose only work is 32 looping voices, half positional and moving.
void BM_AudioFrame32Voices(benchmark::State& state) {
    AudioWorld w;
    AudioClip* a = w.catalog.Add(AudioClip::FromSamples("A", Noise(44100 * 2), 1, 44100));
    AudioClip* b = w.catalog.Add(AudioClip::FromSamples("B", Noise(22050), 1, 22050));
    SceneObject* camera = SceneObject::Create("Camera");
    camera->AddComponent<AudioListener>();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < kVoices; ++i) {
        std::string name = std::to_string(i);  // not "S" + ...: g++ 12 -O3 warns falsely (-Wrestrict)
        AudioSource* s = w.Source(name, Vec3{float(i % 8) - 4, 0, float(i / 8) + 1});
        s->clip = i % 2 ? a : b;
        s->loop = true;
        s->spatialBlend = i % 2 ? 1.0f : 0.0f;
        s->Play();
        sources.push_back(s);
    }
    int frame = 0;
    for (auto _ : state) {
        for (int i = 1; i < kVoices; i += 2)
            sources[size_t(i)]->GetTransform().SetPosition(Vec3{std::sin(frame * 0.01f + float(i)) * 5, 0, 2});
        w.runtime.Tick(AudioWorld::kFrame);
        ++frame;
    }
    benchmark::DoNotOptimize(w.audio.LastFrame().size());
}
BENCHMARK(BM_AudioFrame32Voices)->Unit(benchmark::kMicrosecond);

// Mixing 32 voices into one frame's worth of stereo output (735 frames at 44.1 kHz).
void BM_Mix32VoicesOneFrame(benchmark::State& state) {
    auto a = AudioClip::FromSamples("A", Noise(44100 * 2), 1, 44100);
    auto b = AudioClip::FromSamples("B", Noise(22050), 1, 22050);
    std::vector<VoiceFrame> voices;
    for (int i = 0; i < kVoices; ++i) {
        VoiceFrame v;
        v.id = uint32_t(i + 1);
        v.clip = i % 2 ? a.get() : b.get();
        v.loop = true;
        v.rate = i % 3 ? 1.0f : 1.5f;
        v.gainLeft = 0.3f;
        v.gainRight = 0.2f;
        voices.push_back(v);
    }
    AudioMixer mixer;
    mixer.Submit(voices, 1.5f);
    std::vector<float> out(735 * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), 735);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Mix32VoicesOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv::test

BENCHMARK_MAIN();
