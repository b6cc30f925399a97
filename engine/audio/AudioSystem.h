// The per-frame pass of sound: advances every source on the unscaled clock before the frame's
// Update, and after it hands the voices, with their gains and panning for the current listener
// pose, to the back end that makes them audible (Web Audio in the browser, none headless).
//
// Wiring (entry points): one AudioSystem per Runtime, added with Runtime::AddSystem; it must
// outlive the runtime's frames. RegisterAudioComponents() registers the components.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Runtime.h"

#include <functional>
#include <memory>
#include <vector>

namespace kv {

class AudioClip;
class AudioSource;

class AudioSystem : public EngineSystem {
public:
    using ClipStartedListener = std::function<void(const AudioSource*, const AudioClip&)>;

    // In the web build the system renders through Web Audio by itself; elsewhere it has no back
    // end until one is set.
    AudioSystem();
    ~AudioSystem() override;

    void BeforeUpdate() override;
    void AfterUpdate() override;

    // Replaces the back end (not owned; null: none). Tests and measurements use it.
    void SetBackend(AudioBackend* backend);
    // Passes AudioBackend::Preload on: the game's clips, once the first frames are out.
    void Preload(std::span<const AudioClip* const> clips);

    // The voices as last submitted (after the latest AfterUpdate).
    const std::vector<VoiceFrame>& LastFrame() const { return frame_; }

    // Observation for tools: called whenever a clip starts on a source, one-shots included, at the
    // moment Play or PlayOneShot is called. One listener; pass an empty function to remove it.
    static void SetClipStartedListener(ClipStartedListener listener);
    static void NotifyClipStarted(const AudioSource* source, const AudioClip& clip);

    // Per-channel gains for a mono voice: non-positional voices get (1, 1); positional ones pan with
    // the listener-relative direction `pan` in [-1, 1] (left to right), 1 on the near side and
    // falling to 0 on the far side along a quarter sine, so a sound straight ahead is as loud as a
    // non-positional one. `blend` mixes the two.
    static void ChannelGains(float blend, float pan, float& left, float& right);

private:
    std::unique_ptr<AudioBackend> ownBackend_;
    AudioBackend* backend_ = nullptr;
    std::vector<VoiceFrame> frame_;
};

void RegisterAudioComponents();

}  // namespace kv
