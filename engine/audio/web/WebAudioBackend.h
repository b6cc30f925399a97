// Renders the engine's voices with Web Audio nodes in the browser (web build only).
//
// Each voice is mirrored onto its own small graph: an AudioBufferSourceNode playing the clip's
// buffer (made once per clip: a Vorbis clip's file goes to the browser's decoder the first time a
// voice plays it, and voices wait for it there; a PCM clip is copied; a long clip's buffer is let go
// after a while with no voice on it, see DecodedClipKeeper), two GainNodes carrying the left and
// right gains, and a ChannelMergerNode into the master GainNode. The master runs at half the master
// volume into a WaveShaperNode whose curve is SoftLimit(2u): the same output as AudioMixer, without
// any sample work on the main thread. Pause stops a voice's node; resuming starts a new one at the
// logical position. The AudioContext is made on first use, at the clips' own sample rate (or taken
// from Module.kvAudioContext if the page made one), and resumed on the first pointer or key event if
// the browser suspended it. First use is the third frame's voices (or a preload, if sooner): the
// browser's audio engine blocks the page for 0.1 to 0.25 s while it starts, which the first frames
// should not wait for.
// Voices that began earlier join then, at the positions the engine's clock has reached.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/DecodedClipKeeper.h"

#include <unordered_map>
#include <unordered_set>

namespace kv {

class WebAudioBackend : public AudioBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;
    void Submit(std::span<const VoiceFrame> voices, float masterVolume) override;
    // Queues the compressed clips for decoding, two at a time; a clip a voice asks for meanwhile
    // goes first. Long clips are left to their first play (DecodedClipKeeper).
    void Preload(std::span<const AudioClip* const> clips) override;

private:
    // Frames whose voices are not rendered yet (see above).
    static constexpr int kQuietFrames = 2;

    // Starts the browser's side once; false when the page has no Web Audio. The context runs at
    // `sampleRate`, the highest rate among the clips at hand (0: the device's own rate): a decoded
    // clip then takes no more memory than its own samples, where at a device's 48 kHz a 22.05 kHz
    // clip would take more than twice that, and the browser resamples only the mix, once.
    bool Start(int sampleRate);

    struct Mirror {
        uint32_t generation = 0;
        bool sounding = false;  // a node exists in the browser
        bool loop = false;
        float rate = 1, left = 1, right = 1;
    };
    bool started_ = false;
    bool available_ = false;
    int submits_ = 0;
    float master_ = -1;
    std::unordered_map<uint32_t, Mirror> mirrors_;
    std::unordered_set<uint32_t> uploaded_;   // handed over for a voice
    std::unordered_set<uint32_t> preloaded_;  // queued by Preload
    DecodedClipKeeper keeper_;                // which long clips stay decoded
};

}  // namespace kv
