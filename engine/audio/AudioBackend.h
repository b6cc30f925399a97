// The seam between the engine's logical sound state and whatever makes it audible.
//
// Once per frame the audio system hands the back end every voice that should exist, with the
// per-channel gains and rate it should have now; a voice missing from the list has ended and its
// sound must stop. Positions are the logical ones (advanced with the unscaled frame clock); a back
// end starts a new voice at `position` and otherwise lets its own clock run, restarting only when
// `generation` changes (a seek or a restart of the same voice).
#pragma once

#include <cstdint>
#include <span>

namespace kv {

class AudioClip;

struct VoiceFrame {
    uint32_t id = 0;          // unique for the life of the process
    uint32_t generation = 0;  // bumped when the voice jumps to a new position
    const AudioClip* clip = nullptr;
    double position = 0;  // seconds into the clip
    bool loop = false;
    bool paused = false;
    float rate = 1;      // playback speed (pitch); 0 holds the position
    float gainLeft = 1;  // volume, distance and pan folded together, before the master volume
    float gainRight = 1;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `masterVolume` is in [0, 2]; the back end applies it and keeps the output within [-1, 1]
    // with the same soft limiter as AudioMixer (SoftLimit).
    virtual void Submit(std::span<const VoiceFrame> voices, float masterVolume) = 0;
    // A hint that these clips will be played: a back end that must prepare a clip before it can
    // sound (the browser decodes compressed clips) may start on them in the background. The clips
    // must outlive the back end's use of them (they are catalog assets).
    virtual void Preload(std::span<const AudioClip* const> /*clips*/) {}
};

}  // namespace kv
