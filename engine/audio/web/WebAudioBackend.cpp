/*
 * Keeps the browser's audio nodes in step with the engine's voices. Submit compares the voices of
 * a frame with the mirrors left by the frame before and sends the differences as stop, start and
 * update calls, which act on the maps in globalThis.kvAudio under the same voice and clip ids. A
 * clip must be handed over before a voice starts on it; the voice then plays at once or waits as a
 * pending record until the decode ends. Start has to succeed before the other calls, as most of
 * the script functions use kvAudio without checking for it.
 */
#include "engine/audio/web/WebAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

// clang-format off
EM_JS(int, kv_audio_js_init, (const float* curve, int curveLength, int sampleRate), {
    if (globalThis.kvAudio) return 1;
    var AC = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!AC) return 0;
    var ctx = Module.kvAudioContext;
    if (!ctx) {
        // The constructor throws on a sample rate the browser does not support. Turning that into
        // null lets the next line try again without options, at the device's own rate.
        var make = function(options) {
            try { return new AC(options); } catch (e) { console.warn("[WebAudio] " + e); return null; }
        };
        ctx = (sampleRate > 0 && make({ sampleRate: sampleRate })) || make();
        if (!ctx) return 0;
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
    var K = { ctx: ctx, master: master, buffers: new Map(), decoding: new Map(), voices: new Map() };
    // Starts voice `voiceId` on `buffer` now. `length` is the clip's own length in seconds: loops
    // wrap there, whatever padding the browser's decoder may leave at the end.
    // A voice that starts inside its sound (it joins late because its clip was still decoding, or
    // it resumes from a pause) fades in over a few milliseconds instead of starting with a click.
    K.startNode = function(voiceId, buffer, length, offset, loop, rate, left, right) {
        // Taken from the offset as passed in: 0 is a sound's true beginning, whose attack must not
        // be softened by the fade.
        var midway = offset > 0;
        var src = ctx.createBufferSource();
        src.buffer = buffer;
        src.loop = loop;
        if (length > 0 && length < buffer.duration) {
            src.loopStart = 0;
            // With a clip of 2 s decoded to a buffer of 2.01 s, a loop wraps at 2 s and the
            // padding is not heard between rounds.
            src.loopEnd = length;
        }
        src.playbackRate.value = rate;
        var gl = ctx.createGain(), gr = ctx.createGain(), merger = ctx.createChannelMerger(2);
        if (midway) {
            gl.gain.value = 0;
            gr.gain.value = 0;
            // The gain nears its target exponentially with a time constant of 4 ms, so about 95 %
            // is reached after 12 ms.
            gl.gain.setTargetAtTime(left, ctx.currentTime, 0.004);
            gr.gain.setTargetAtTime(right, ctx.currentTime, 0.004);
        } else {
            gl.gain.value = left;
            gr.gain.value = right;
        }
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
        merger.connect(master);
        // start() throws on a negative offset, hence the clamp.
        src.start(0, Math.min(Math.max(offset, 0), buffer.duration));
        // Takes the place of a pending record with the same id, so later updates and stops reach
        // the nodes.
        K.voices.set(voiceId, { src: src, left: gl, right: gr, merger: merger });
    };
    globalThis.kvAudio = K;
    return 1;
});

// A compressed clip (an Ogg Vorbis file) goes to the browser's own decoder, off the main thread:
// at once when a voice needs it (`urgent`), else through a queue that decodes two at a time. Voices
// started before their clip is ready wait as "pending" records and start when it is, at the
// position the engine's clock has reached by then.
EM_JS(void, kv_audio_js_clip_encoded, (int clipId, const unsigned char* bytes, int length, double seconds, int urgent), {
    var K = globalThis.kvAudio;
    if (K.buffers.has(clipId)) return;
    if (!K.queue) {
        K.queue = [];
        K.running = 0;
        // `each` may delete or replace the record it is given: a Map allows both during forEach.
        var pendingOf = function(clipId, each) {
            K.voices.forEach(function(v, voiceId) { if (v.pending && v.clipId === clipId) each(v, voiceId); });
        };
        var finish = function(job) {
            K.running--;
            // Compares the job itself and not just the id: a clip dropped and asked for again has
            // a new job under the same id, and the old job's result must not be taken for it.
            var current = K.decoding.get(job.clipId) === job;  // else the clip went away meanwhile
            if (current) K.decoding.delete(job.clipId);
            K.pump();
            return current;
        };
        // Counts the job as running without looking at the limit, so an urgent clip can be a third
        // decode; the pump then waits until fewer than two are left.
        K.decode = function(job) {
            job.queued = false;
            K.running++;
            K.ctx.decodeAudioData(job.bytes).then(function(buffer) {
                if (!finish(job)) return;
                K.buffers.set(job.clipId, { buffer: buffer, length: job.seconds });
                pendingOf(job.clipId, function(v, voiceId) {
                    // Where the voice would be had it been playing all along: from offset 1 s, 50
                    // ms of waiting at rate 2 gives 1.1 s.
                    var offset = v.offset + (performance.now() - v.since) / 1000 * v.rate;
                    // A loop of 5 s that has reached 5.1 s starts at 0.1 s. A voice that does not
                    // loop and is already past its end is dropped unheard.
                    if (v.loop && job.seconds > 0) offset %= job.seconds;
                    else if (offset >= job.seconds) { K.voices.delete(voiceId); return; }
                    K.startNode(voiceId, buffer, job.seconds, offset, v.loop, v.rate, v.left, v.right);
                });
            }, function(error) {
                if (!finish(job)) return;
                console.warn("[WebAudio] a clip could not be decoded: " + error);
                pendingOf(job.clipId, function(v, voiceId) { K.voices.delete(voiceId); });
            });
            job.bytes = null;
        };
        K.pump = function() {
            while (K.running < 2 && K.queue.length) K.decode(K.queue.shift());
        };
    }
    var job = K.decoding.get(clipId);
    if (!job) {
        // decodeAudioData takes its buffer over: hand it a copy of the bytes.
        job = { clipId: clipId, seconds: seconds, queued: true, bytes: HEAPU8.slice(bytes, bytes + length).buffer };
        // Registered before any decode begins, so that a start call straight after this one finds
        // the job and leaves a pending voice.
        K.decoding.set(clipId, job);
        if (!urgent) { K.queue.push(job); K.pump(); return; }
    }
    if (urgent && job.queued) {
        // Out of the queue first, or the pump would later decode the same job again, with its
        // bytes already given away.
        K.queue = K.queue.filter(function(other) { return other !== job; });
        K.decode(job);
    }
});

// Splits interleaved 16-bit samples into one float array per channel. createBuffer refuses zero
// frames, so an empty clip gets a single silent one while its recorded length stays 0.
EM_JS(void, kv_audio_js_clip, (int clipId, const short* pcm, int frames, int channels, int rate), {
    var K = globalThis.kvAudio;
    var buffer = K.ctx.createBuffer(channels, Math.max(frames, 1), rate);
    var base = pcm >> 1;
    for (var c = 0; c < channels; ++c) {
        var out = buffer.getChannelData(c);
        // In stereo, frame 3 of the right channel is sample 3 * 2 + 1 = 7. Dividing by 32768 maps
        // 16384 to 0.5 and the lowest value to exactly -1.
        for (var i = 0; i < frames; ++i) out[i] = HEAP16[base + i * channels + c] / 32768;
    }
    K.buffers.set(clipId, { buffer: buffer, length: frames / rate });
});

// Removing the job does not halt a decode under way; its result is thrown away when it arrives.
// Nodes already playing keep their own reference to the buffer and sound on.
EM_JS(void, kv_audio_js_drop_clip, (int clipId), {
    var K = globalThis.kvAudio;
    if (!K) return;
    K.buffers.delete(clipId);
    K.decoding.delete(clipId);
    if (K.queue) K.queue = K.queue.filter(function(job) { return job.clipId !== clipId; });
});

// A pending voice has no nodes yet, so deleting its record is enough: the finished decode finds
// nothing to start.
EM_JS(void, kv_audio_js_stop, (int voiceId), {
    var K = globalThis.kvAudio;
    var v = K.voices.get(voiceId);
    if (!v) return;
    K.voices.delete(voiceId);
    if (v.pending) return;
    try { v.src.stop(); } catch (e) {}
    v.src.disconnect();
    v.merger.disconnect();
});

// With neither a buffer nor a job for the clip, no record is made, and later updates and stops for
// this voice do nothing.
EM_JS(void, kv_audio_js_start, (int voiceId, int clipId, double offset, int loop, float rate, float left, float right), {
    var K = globalThis.kvAudio;
    var clip = K.buffers.get(clipId);
    if (clip) K.startNode(voiceId, clip.buffer, clip.length, offset, loop != 0, rate, left, right);
    else if (K.decoding.has(clipId))
        K.voices.set(voiceId, { pending: true, clipId: clipId, offset: offset, since: performance.now(),
                                loop: loop != 0, rate: rate, left: left, right: right });
});

EM_JS(void, kv_audio_js_update, (int voiceId, float rate, float left, float right, int loop), {
    var K = globalThis.kvAudio;
    var v = K.voices.get(voiceId);
    if (!v) return;
    if (v.pending) {
        // Banks the time waited at the old rate before the new one takes over: 0.1 s at rate 1 and
        // then 0.1 s at rate 2 add up to 0.3 s of sound.
        v.offset += (performance.now() - v.since) / 1000 * v.rate;
        v.since = performance.now();
        v.rate = rate; v.left = left; v.right = right; v.loop = loop != 0;
        return;
    }
    var now = K.ctx.currentTime;
    // A short glide: per-frame fades stay smooth without zipper noise.
    v.left.gain.setTargetAtTime(left, now, 0.01);
    v.right.gain.setTargetAtTime(right, now, 0.01);
    v.src.playbackRate.setValueAtTime(rate, now);
    v.src.loop = loop != 0;
});

// `gain` arrives already halved to suit the shaper's curve. The glide, with a time constant of 20
// ms, avoids a click when the volume jumps.
EM_JS(void, kv_audio_js_master, (float gain), {
    var K = globalThis.kvAudio;
    K.master.gain.setTargetAtTime(gain, K.ctx.currentTime, 0.02);
});
// clang-format on

namespace kv {
namespace {

// Odd, so that the middle entry, 2048 of 0 to 4096, falls exactly on u = 0 and silence has a curve
// point of its own.
constexpr int kCurveLength = 4097;
constexpr float kGainEpsilon = 1e-4f;

// True while a back end has the browser's side running. The release hook is set before that, in
// the constructor, so DropClip must check it.
bool gAlive = false;

void DropClip(uint32_t clipId) {
    if (gAlive) kv_audio_js_drop_clip(int(clipId));
}

}  // namespace

WebAudioBackend::WebAudioBackend() { AudioClip::SetReleaseHook(&DropClip); }

// The first call decides: its rate is the one used, and its result, failure included, is what
// later calls return.
bool WebAudioBackend::Start(int sampleRate) {
    if (started_) return available_;
    started_ = true;
    // The shaper sees the mix at half scale (the master gain is volume / 2), so input u in [-1, 1]
    // stands for a mix of 2u.
    std::vector<float> curve(kCurveLength);
    for (int i = 0; i < kCurveLength; ++i) {
        float u = -1.0f + 2.0f * float(i) / float(kCurveLength - 1);
        // Entry 3072 has u = 0.5 and so holds SoftLimit(1).
        curve[size_t(i)] = SoftLimit(2.0f * u);
    }
    // The script side copies the curve, so the local vector may go once this returns.
    available_ = kv_audio_js_init(curve.data(), kCurveLength, sampleRate) != 0;
    gAlive = available_;
    return available_;
}

// Stops the nodes but leaves globalThis.kvAudio in place, with its context and buffers; the next
// back end's Start finds it and uses it again.
WebAudioBackend::~WebAudioBackend() {
    if (available_)
        for (auto& [id, m] : mirrors_)
            if (m.sounding) kv_audio_js_stop(int(id));
    AudioClip::SetReleaseHook(nullptr);
    gAlive = false;
}

void WebAudioBackend::Submit(std::span<const VoiceFrame> voices, float masterVolume) {
    if (++submits_ <= kQuietFrames) return;
    if (!started_) {
        int rate = 0;
        for (const VoiceFrame& v : voices)
            if (v.clip) rate = std::max(rate, v.clip->SampleRate());
        Start(rate);
    }
    if (!available_) return;
    // master_ begins at -1, so the first rendered frame sends the volume.
    if (masterVolume != master_) {
        master_ = masterVolume;
        kv_audio_js_master(masterVolume * 0.5f);
    }
    // Voices still present move from mirrors_ to `next`; what stays behind in mirrors_ belongs to
    // voices no longer submitted.
    std::unordered_map<uint32_t, Mirror> next;
    next.reserve(voices.size());
    for (const VoiceFrame& v : voices) {
        if (!v.clip) continue;
        keeper_.Used(*v.clip);
        Mirror m;
        auto it = mirrors_.find(v.id);
        if (it != mirrors_.end()) {
            m = it->second;
            mirrors_.erase(it);
        }
        // The same id with another generation is a new play of the voice: the old node is stopped
        // here and a new one started below, in the same submit.
        bool restart = m.sounding && m.generation != v.generation;
        if (m.sounding && (v.paused || restart)) {
            kv_audio_js_stop(int(v.id));
            m.sounding = false;
        }
        if (!v.paused && !m.sounding) {
            // True the first time a voice needs the clip, even if Preload has queued it: the
            // urgent call then pulls it forward, or returns at once if it is already decoded.
            if (uploaded_.insert(v.clip->Id()).second) {
                const std::vector<uint8_t>& encoded = v.clip->Encoded();
                if (!encoded.empty())
                    kv_audio_js_clip_encoded(int(v.clip->Id()), encoded.data(), int(encoded.size()), v.clip->Length(),
                                             1);
                else
                    kv_audio_js_clip(int(v.clip->Id()), v.clip->Samples().data(), int(v.clip->Frames()),
                                     v.clip->Channels(), v.clip->SampleRate());
            }
            kv_audio_js_start(int(v.id), int(v.clip->Id()), v.position, v.loop ? 1 : 0, v.rate, v.gainLeft,
                              v.gainRight);
            // Set even if the voice is still waiting for its decode; update and stop handle
            // pending records too.
            m.sounding = true;
        } else if (m.sounding &&
                   (std::fabs(m.left - v.gainLeft) > kGainEpsilon || std::fabs(m.right - v.gainRight) > kGainEpsilon ||
                    m.rate != v.rate || m.loop != v.loop)) {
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
    // Forgetting the clip in both sets matters as much as dropping the buffer: otherwise the next
    // play would skip the upload and start on a clip the browser no longer has.
    for (uint32_t clipId : keeper_.EndSubmit()) {
        kv_audio_js_drop_clip(int(clipId));
        uploaded_.erase(clipId);
        preloaded_.erase(clipId);
    }
}

void WebAudioBackend::Preload(std::span<const AudioClip* const> clips) {
    int rate = 0;
    for (const AudioClip* clip : clips)
        if (clip) rate = std::max(rate, clip->SampleRate());
    // May start the browser's audio ahead of the quiet frames, at the highest rate among these
    // clips.
    if (!Start(rate)) return;
    for (const AudioClip* clip : clips) {
        // The insert comes last, so clips turned away by the earlier tests are not marked as
        // preloaded. PCM clips are passed over, as they need no decoding.
        if (!clip || clip->Encoded().empty() || DecodedClipKeeper::IsLong(*clip) || uploaded_.count(clip->Id()) ||
            !preloaded_.insert(clip->Id()).second)
            continue;
        const std::vector<uint8_t>& encoded = clip->Encoded();
        kv_audio_js_clip_encoded(int(clip->Id()), encoded.data(), int(encoded.size()), clip->Length(), 0);
    }
}

}  // namespace kv
