#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

#if defined(__EMSCRIPTEN__)
#include "engine/audio/web/WebAudioBackend.h"
#endif

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

// Gains and rates reach the browser's audio parameters, which reject NaN and infinities: odd field
// values (a NaN volume, a zero-width roll-off) become silence or a standstill here, not an error.
float Tame(float v, float max) { return v >= 0 ? std::min(v, max) : 0.0f; }
constexpr float kMaxGain = 16;
constexpr float kMaxRate = 16;

AudioSystem::ClipStartedListener& StartedListener() {
    static AudioSystem::ClipStartedListener listener;
    return listener;
}

}  // namespace

AudioSystem::AudioSystem() {
#if defined(__EMSCRIPTEN__)
    ownBackend_ = std::make_unique<WebAudioBackend>();
    backend_ = ownBackend_.get();
#endif
}

AudioSystem::~AudioSystem() {
    // Silence whatever the back end still renders.
    if (backend_) backend_->Submit({}, AudioListener::Volume());
}

void AudioSystem::SetBackend(AudioBackend* backend) {
    if (backend_ && backend_ != backend) backend_->Submit({}, AudioListener::Volume());
    backend_ = backend;
}

void AudioSystem::Preload(std::span<const AudioClip* const> clips) {
    if (backend_) backend_->Preload(clips);
}

void AudioSystem::SetClipStartedListener(ClipStartedListener listener) { StartedListener() = std::move(listener); }

void AudioSystem::NotifyClipStarted(const AudioSource* source, const AudioClip& clip) {
    if (StartedListener()) StartedListener()(source, clip);
}

void AudioSystem::ChannelGains(float blend, float pan, float& left, float& right) {
    float b = Clamp01(blend);
    float p = Clamp(pan, -1.0f, 1.0f);
    // Quarter-sine pan law with the centre at unity: the far side falls off, the near side holds.
    float far = std::cos(std::fabs(p) * kPi * 0.5f);
    float l = p > 0 ? far : 1.0f;
    float r = p < 0 ? far : 1.0f;
    left = 1 - b + b * l;
    right = 1 - b + b * r;
}

void AudioSystem::BeforeUpdate() {
    const double dt = Time::UnscaledDeltaTime();
    const uint64_t frame = Time::FrameCount();
    // A copy: a finished temporary source asks for its own destruction (deferred, so still valid).
    std::vector<AudioSource*> sources = AudioSource::All();
    for (AudioSource* s : sources) s->Advance(dt, frame);
}

void AudioSystem::AfterUpdate() {
    frame_.clear();
    // The listener is looked up only when a positional voice needs it: without a listener the
    // fallback searches the scene for the main camera.
    bool haveEar = false;
    AudioListener::Pose ear;
    Quat toEar{kIdentity};
    for (const AudioSource* s : AudioSource::All()) {
        if (s->Voices().empty()) continue;
        float blend = Clamp01(s->spatialBlend);
        float distanceGain = 1, pan = 0;
        if (blend > 0) {
            if (!haveEar) {
                ear = AudioListener::CurrentPose();
                toEar = glm::inverse(ear.rotation);
                haveEar = true;
            }
            Vec3 local = toEar * (s->GetTransform().Position() - ear.position);
            float distance = Length(local);
            distanceGain = AudioSource::RolloffGain(distance, s->minDistance, s->maxDistance);
            pan = distance > 1e-4f ? local.x / distance : 0.0f;
        }
        float left = 1, right = 1;
        ChannelGains(blend, pan, left, right);
        float gain = std::max(0.0f, s->volume) * (1 - blend + blend * distanceGain);
        for (size_t i = 0; i < s->Voices().size(); ++i) {
            const AudioSource::Voice& v = s->Voices()[i];
            VoiceFrame f;
            f.id = v.id;
            f.generation = v.generation;
            f.clip = v.clip;
            f.position = v.position;
            f.loop = s->HasClipVoice() && i == 0 && s->loop;
            f.paused = v.paused;
            f.rate = Tame(s->pitch, kMaxRate);
            f.gainLeft = Tame(gain * v.volumeScale * left, kMaxGain);
            f.gainRight = Tame(gain * v.volumeScale * right, kMaxGain);
            frame_.push_back(f);
        }
    }
    if (backend_) backend_->Submit(frame_, AudioListener::Volume());
}

void RegisterAudioComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace kv
