// Runs the Web Audio back end against a recording stand-in of the browser's nodes (under node) and
// measures the two ways of rendering 32 voices: mirroring them onto nodes (the cost left on the
// main thread is the frame's pass plus the JS calls) and mixing them in WebAssembly (what a script
// processor would have to do every frame). Exits non-zero if the mirror's node counts are wrong.
// Build and run: tests/audio/web/run.sh [web build folder]
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/platform/headless/HeadlessPlatform.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace kv;
using Clock = std::chrono::steady_clock;

EM_JS(int, MockLive, (), { return globalThis.kvMockStats.live; });
EM_JS(int, MockBuffers, (), { return globalThis.kvMockStats.buffers; });
EM_JS(int, MockStarted, (), { return globalThis.kvMockStats.started; });
EM_JS(int, MockUpdates, (), { return globalThis.kvMockStats.updates; });
EM_JS(int, MockSplitters, (), { return globalThis.kvMockStats.splitters; });

int main() {
    HeadlessPlatform platform;
    Runtime runtime(&platform);
    AudioSystem audio;
    runtime.AddSystem(&audio);
    struct EmptyScene : SceneProvider {
        struct Prep : ScenePreparation {
            float Step() override { return 1; }
            void Instantiate(Scene&) override {}
        };
        std::unique_ptr<ScenePreparation> Prepare(const std::string&) override { return std::make_unique<Prep>(); }
    } provider;
    runtime.SetSceneProvider(&provider);
    runtime.SetBuildList({"S"});
    runtime.LoadSceneNow("S");

    std::vector<int16_t> noise(44100 * 4);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = int16_t((i * 7919) % 65536 - 32768);
    auto clipA = AudioClip::FromSamples("A", noise, 1, 44100);
    auto clipB = AudioClip::FromSamples("B", std::vector<int16_t>(noise.begin(), noise.begin() + 22050), 1, 22050);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 32; ++i) {
        SceneObject* o = SceneObject::Create("S" + std::to_string(i));
        o->GetTransform().SetPosition(Vec3{float(i % 8) - 4, 0, float(i / 8) + 1});
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = i % 2 ? clipA.get() : clipB.get();
        s->loop = true;
        s->spatialBlend = i % 3 ? 1.0f : 0.0f;
        s->Play();
        sources.push_back(s);
    }
    // The back end stays quiet for the first two frames; the voices join on the third.
    for (int i = 0; i < 3; ++i) runtime.Tick(1.0 / 60);
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::printf("FAILED: %s\n", what);
            ++failures;
        }
    };
    std::printf("after start: live nodes %d, buffers %d\n", MockLive(), MockBuffers());
    check(MockLive() == 32 && MockBuffers() == 2, "one node per voice, one buffer per clip");

    // Steady state: 32 voices, positional ones move (gains change every frame).
    const int frames = 2000;
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < 32; i += 2)
            sources[size_t(i)]->GetTransform().SetPosition(Vec3{std::sin(f * 0.01f + i) * 5, 0, 2});
        runtime.Tick(1.0 / 60);
    }
    double perFrame = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / frames;
    std::printf("mirror: %.1f us per frame (whole Tick, 32 voices, 16 moving), gain updates %d\n", perFrame,
                MockUpdates());

    for (auto* s : sources)
        if (s->IsPlaying()) s->Pause();
    runtime.Tick(1.0 / 60);
    std::printf("paused: live nodes %d\n", MockLive());
    check(MockLive() == 0, "pausing stops every node");
    for (auto* s : sources) s->UnPause();
    runtime.Tick(1.0 / 60);
    std::printf("resumed: live nodes %d, starts so far %d\n", MockLive(), MockStarted());
    check(MockLive() == 32 && MockStarted() == 64, "resuming starts one new node per voice");
    for (auto* s : sources) s->Stop();
    runtime.Tick(1.0 / 60);
    std::printf("stopped: live nodes %d\n", MockLive());
    check(MockLive() == 0, "stopping ends every node");

    // A stereo clip keeps its two channels: one splitter per stereo voice, none for mono ones.
    std::vector<int16_t> stereo(noise.begin(), noise.begin() + 44100 * 2);
    auto clipS = AudioClip::FromSamples("Stereo", stereo, 2, 44100);
    sources[0]->clip = clipS.get();
    sources[0]->Play();
    sources[1]->Play();
    runtime.Tick(1.0 / 60);
    std::printf("stereo: splitters %d\n", MockSplitters());
    check(MockSplitters() == 1, "a stereo voice is split into its two channels, a mono one is not");
    for (auto* s : sources) s->Stop();
    runtime.Tick(1.0 / 60);

    // The alternative: mixing the same 32 voices in WebAssembly, 735 frames per 1/60 s.
    AudioMixer mixer;
    std::vector<VoiceFrame> voices;
    for (int i = 0; i < 32; ++i) {
        VoiceFrame v;
        v.id = uint32_t(1000 + i);
        v.clip = i % 2 ? clipA.get() : clipB.get();
        v.loop = true;
        v.gainLeft = 0.3f;
        v.gainRight = 0.2f;
        voices.push_back(v);
    }
    mixer.Submit(voices, 1);
    std::vector<float> out(735 * 2);
    t0 = Clock::now();
    for (int f = 0; f < frames; ++f) mixer.Mix(out.data(), 735);
    perFrame = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / frames;
    std::printf("wasm mix: %.1f us per 735-frame block (32 voices)\n", perFrame);
    return failures ? 1 : 0;
}
