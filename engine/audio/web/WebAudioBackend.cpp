#include "engine/audio/web/WebAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <vector>

// clang-format off
EM_JS(int, kv_audio_js_init, (const float* curve, int curveLength), {
    if (globalThis.kvAudio) return 1;
    var AC = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!AC) return 0;
    var ctx = Module.kvAudioContext;
    if (!ctx) {
        try { ctx = new AC(); } catch (e) { console.warn("[WebAudio] " + e); return 0; }
        Module.kvAudioContext = ctx;
    }
    var master = ctx.createGain();
    master.gain.value = 0.5;
    var shaper = ctx.createWaveShaper();
    shaper.curve = HEAPF32.slice(curve >> 2, (curve >> 2) + curveLength);
    shaper.oversample = "none";
    master.connect(shaper);
    shaper.connect(ctx.destination);
    var resume = function() { if (ctx.state !== "running") ctx.resume().catch(function() {}); };
    ["pointerdown", "keydown", "touchstart"].forEach(function(e) { document.addEventListener(e, resume, true); });
    resume();
    globalThis.kvAudio = { ctx: ctx, master: master, buffers: new Map(), voices: new Map() };
    return 1;
});

EM_JS(void, kv_audio_js_clip, (int clipId, const short* pcm, int frames, int channels, int rate), {
    var K = globalThis.kvAudio;
    var buffer = K.ctx.createBuffer(channels, Math.max(frames, 1), rate);
    var base = pcm >> 1;
    for (var c = 0; c < channels; ++c) {
        var out = buffer.getChannelData(c);
        for (var i = 0; i < frames; ++i) out[i] = HEAP16[base + i * channels + c] / 32768;
    }
    K.buffers.set(clipId, buffer);
});

EM_JS(void, kv_audio_js_drop_clip, (int clipId), {
    if (globalThis.kvAudio) globalThis.kvAudio.buffers.delete(clipId);
});

EM_JS(void, kv_audio_js_stop, (int voiceId), {
    var K = globalThis.kvAudio;
    var v = K.voices.get(voiceId);
    if (!v) return;
    try { v.src.stop(); } catch (e) {}
    v.src.disconnect();
    v.merger.disconnect();
    K.voices.delete(voiceId);
});

EM_JS(void, kv_audio_js_start, (int voiceId, int clipId, double offset, int loop, float rate, float left, float right), {
    var K = globalThis.kvAudio;
    var buffer = K.buffers.get(clipId);
    if (!buffer) return;
    var ctx = K.ctx;
    var src = ctx.createBufferSource();
    src.buffer = buffer;
    src.loop = loop != 0;
    src.playbackRate.value = rate;
    var gl = ctx.createGain(), gr = ctx.createGain(), merger = ctx.createChannelMerger(2);
    gl.gain.value = left;
    gr.gain.value = right;
    // The merger's inputs are mono: a stereo clip goes through a splitter, its left channel to the
    // left gain and its right to the right, as the CPU mixer pans it; a mono clip feeds both.
    if (buffer.numberOfChannels > 1) {
        var split = ctx.createChannelSplitter(2);
        src.connect(split);
        split.connect(gl, 0);
        split.connect(gr, 1);
    } else {
        src.connect(gl);
        src.connect(gr);
    }
    gl.connect(merger, 0, 0);
    gr.connect(merger, 0, 1);
    merger.connect(K.master);
    src.start(0, Math.min(Math.max(offset, 0), buffer.duration));
    K.voices.set(voiceId, { src: src, left: gl, right: gr, merger: merger });
});

EM_JS(void, kv_audio_js_update, (int voiceId, float rate, float left, float right, int loop), {
    var K = globalThis.kvAudio;
    var v = K.voices.get(voiceId);
    if (!v) return;
    var now = K.ctx.currentTime;
    // A short glide: per-frame fades stay smooth without zipper noise.
    v.left.gain.setTargetAtTime(left, now, 0.01);
    v.right.gain.setTargetAtTime(right, now, 0.01);
    v.src.playbackRate.setValueAtTime(rate, now);
    v.src.loop = loop != 0;
});

EM_JS(void, kv_audio_js_master, (float gain), {
    var K = globalThis.kvAudio;
    K.master.gain.setTargetAtTime(gain, K.ctx.currentTime, 0.02);
});
// clang-format on

namespace kv {
namespace {

constexpr int kCurveLength = 4097;
constexpr float kGainEpsilon = 1e-4f;

bool gAlive = false;

void DropClip(uint32_t clipId) {
    if (gAlive) kv_audio_js_drop_clip(int(clipId));
}

}  // namespace

WebAudioBackend::WebAudioBackend() {
    // The shaper sees the mix at half scale (the master gain is volume / 2), so input u in [-1, 1]
    // stands for a mix of 2u.
    std::vector<float> curve(kCurveLength);
    for (int i = 0; i < kCurveLength; ++i) {
        float u = -1.0f + 2.0f * float(i) / float(kCurveLength - 1);
        curve[size_t(i)] = SoftLimit(2.0f * u);
    }
    available_ = kv_audio_js_init(curve.data(), kCurveLength) != 0;
    gAlive = available_;
    AudioClip::SetReleaseHook(&DropClip);
}

WebAudioBackend::~WebAudioBackend() {
    if (available_)
        for (auto& [id, m] : mirrors_)
            if (m.sounding) kv_audio_js_stop(int(id));
    AudioClip::SetReleaseHook(nullptr);
    gAlive = false;
}

void WebAudioBackend::Submit(std::span<const VoiceFrame> voices, float masterVolume) {
    if (!available_) return;
    if (masterVolume != master_) {
        master_ = masterVolume;
        kv_audio_js_master(masterVolume * 0.5f);
    }
    std::unordered_map<uint32_t, Mirror> next;
    next.reserve(voices.size());
    for (const VoiceFrame& v : voices) {
        if (!v.clip) continue;
        Mirror m;
        auto it = mirrors_.find(v.id);
        if (it != mirrors_.end()) {
            m = it->second;
            mirrors_.erase(it);
        }
        bool restart = m.sounding && m.generation != v.generation;
        if (m.sounding && (v.paused || restart)) {
            kv_audio_js_stop(int(v.id));
            m.sounding = false;
        }
        if (!v.paused && !m.sounding) {
            if (uploaded_.insert(v.clip->Id()).second)
                kv_audio_js_clip(int(v.clip->Id()), v.clip->Samples().data(), int(v.clip->Frames()),
                                 v.clip->Channels(), v.clip->SampleRate());
            kv_audio_js_start(int(v.id), int(v.clip->Id()), v.position, v.loop ? 1 : 0, v.rate, v.gainLeft,
                              v.gainRight);
            m.sounding = true;
        } else if (m.sounding && (std::fabs(m.left - v.gainLeft) > kGainEpsilon ||
                                  std::fabs(m.right - v.gainRight) > kGainEpsilon || m.rate != v.rate ||
                                  m.loop != v.loop)) {
            kv_audio_js_update(int(v.id), v.rate, v.gainLeft, v.gainRight, v.loop ? 1 : 0);
        }
        m.generation = v.generation;
        m.rate = v.rate;
        m.loop = v.loop;
        m.left = v.gainLeft;
        m.right = v.gainRight;
        next.emplace(v.id, m);
    }
    // What is left has ended in the engine: silence it.
    for (auto& [id, m] : mirrors_)
        if (m.sounding) kv_audio_js_stop(int(id));
    mirrors_ = std::move(next);
}

}  // namespace kv
