/*
 * Renders submitted voices into interleaved stereo. Submit replaces the voice list and matches it
 * with the playback cursors; Mix then resamples each voice from its cursor, adds it to the buffer
 * and limits the sum. Mix may run several times between two Submits, because the cursors move on
 * by themselves.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace kv {

float SoftLimit(float x) {
    constexpr float kKnee = 0.8f;
    float a = std::fabs(x);
    if (!(a > kKnee)) return a == a ? x : 0.0f;  // NaN becomes silence
    // Scaled so that the slope at the knee is 1. An input of 1.0 gives 0.8 + 0.2 * tanh(1), about
    // 0.952.
    float bent = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
    return std::copysign(std::min(bent, 1.0f), x);
}

void AudioMixer::Submit(std::span<const VoiceFrame> voices, float masterVolume) {
    master_ = masterVolume;
    voices_.assign(voices.begin(), voices.end());
    // Rebuilding the map forgets voices that are no longer submitted. A known voice with the same
    // generation keeps its own cursor, since jumping to the logical position each frame could
    // click.
    std::unordered_map<uint32_t, Cursor> kept;
    for (const VoiceFrame& v : voices_) {
        auto it = cursors_.find(v.id);
        Cursor c;
        if (it != cursors_.end() && it->second.generation == v.generation) c = it->second;
        else c = Cursor{v.generation, v.position * v.clip->SampleRate(), false};
        kept.emplace(v.id, c);
    }
    cursors_ = std::move(kept);
}

void AudioMixer::Mix(float* out, size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    for (const VoiceFrame& v : voices_) {
        Cursor& c = cursors_[v.id];
        if (v.paused || c.ended || !v.clip) continue;
        const auto& pcm = v.clip->Samples();
        const size_t clipFrames = v.clip->Frames();
        const int channels = v.clip->Channels();
        if (clipFrames == 0) continue;
        // A damaged Vorbis clip decodes short of its length: silence from there on.
        auto sample = [&](size_t frame, int channel) -> float {
            size_t at = frame * size_t(channels) + size_t(channel);
            return at < pcm.size() ? float(pcm[at]) : 0.0f;
        };
        // Clip frames per output frame: a 22050 Hz clip at rate 1 into 44100 Hz output moves by
        // 0.5, and the fraction blends neighbouring samples.
        const double step = double(v.rate) * v.clip->SampleRate() / outputRate_;
        constexpr float kScale = 1.0f / 32768.0f;
        double pos = c.frame;
        for (size_t i = 0; i < frames; ++i) {
            if (pos >= double(clipFrames)) {
                if (!v.loop) {
                    c.ended = true;
                    break;
                }
                pos = std::fmod(pos, double(clipFrames));
            }
            size_t i0 = size_t(pos);
            // The last frame blends into frame 0 when looping, so the seam is smooth; otherwise it
            // blends with itself. For mono, channels - 1 is 0 and both sides read the same sample.
            size_t i1 = i0 + 1 < clipFrames ? i0 + 1 : (v.loop ? 0 : i0);
            float frac = float(pos - double(i0));
            float sL = sample(i0, 0), sR = sample(i0, channels - 1);
            float nL = sample(i1, 0), nR = sample(i1, channels - 1);
            out[2 * i] += (sL + (nL - sL) * frac) * kScale * v.gainLeft;
            out[2 * i + 1] += (sR + (nR - sR) * frac) * kScale * v.gainRight;
            pos += step;
        }
        c.frame = pos;
    }
    // Limited after summing, because voices that are each in range can add up to more than 1.
    for (size_t i = 0; i < frames * 2; ++i) out[i] = SoftLimit(out[i] * master_);
}

}  // namespace kv
