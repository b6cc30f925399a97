// Mixing voices into stereo samples on the CPU, and the soft limiter every output path shares.
//
// The web build renders voices with the browser's own nodes and uses only SoftLimit (as the curve
// of its output shaper); this mixer is the other way to render them (into a script processor),
// kept for measurement and for tests that need real sample values.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace kv {

// Identity up to a knee of 0.8, then a tanh curve that approaches but never passes 1 (odd
// symmetric, continuous in value and slope). Loud mixes and a master volume of 2 bend instead of
// clipping or wrapping.
float SoftLimit(float x);

class AudioMixer : public AudioBackend {
public:
    explicit AudioMixer(int outputRate = 44100) : outputRate_(outputRate) {}

    // Takes the frame's voices; Mix renders them from there on.
    void Submit(std::span<const VoiceFrame> voices, float masterVolume) override;

    // Renders `frames` stereo frames (interleaved left, right) from the submitted voices, advancing
    // each voice's own cursor; output samples are always within [-1, 1].
    void Mix(float* out, size_t frames);

    int OutputRate() const { return outputRate_; }

private:
    struct Cursor {
        uint32_t generation = 0;
        double frame = 0;  // position in the clip's frames
        bool ended = false;
    };
    int outputRate_;
    float master_ = 1;
    std::vector<VoiceFrame> voices_;
    std::unordered_map<uint32_t, Cursor> cursors_;
};

}  // namespace kv
