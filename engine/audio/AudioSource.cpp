/*
 * Keeps each source's sounding voices and moves them along the frame clock. Play and PlayOneShot
 * add voices through StartVoice, Advance moves them and drops the finished ones, and Stop clears
 * them all. The source's own clip, when it has a voice, is always at the front of voices_ with
 * hasMain_ set; the two must change together, since Time, SetTime and Advance tell the own clip
 * from one-shots by them.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/InstanceList.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

// Shared by all sources, so an id names one voice across the whole process and a back end can key
// on it.
uint32_t gNextVoiceId = 1;

// A clip "has ended" once its position is within this of its length: frame times are floats and
// their sum may land a hair short of a length that is a whole number of frames.
constexpr double kEndEpsilon = 1e-6;

uint64_t CurrentFrame() { return Runtime::HasCurrent() ? Runtime::Current().FrameCount() : 0; }

}  // namespace

void AudioSource::Describe(Fields<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("volume", &AudioSource::volume);
    f.Field("pitch", &AudioSource::pitch);
    f.Field("loop", &AudioSource::loop);
    f.Field("playOnAwake", &AudioSource::playOnAwake);
    f.Field("spatialBlend", &AudioSource::spatialBlend);
    f.Field("minDistance", &AudioSource::minDistance);
    f.Field("maxDistance", &AudioSource::maxDistance);
    f.Operation("Play", &AudioSource::Play);
    f.Operation("Stop", &AudioSource::Stop);
    f.Operation("Pause", &AudioSource::Pause);
    f.Operation("UnPause", &AudioSource::UnPause);
}

AudioSource::AudioSource() { InstanceList<AudioSource>().push_back(this); }

AudioSource::~AudioSource() { std::erase(InstanceList<AudioSource>(), this); }

const std::vector<AudioSource*>& AudioSource::All() { return InstanceList<AudioSource>(); }

std::vector<AudioSource*> AudioSource::AllActive() {
    std::vector<AudioSource*> out;
    for (AudioSource* s : InstanceList<AudioSource>())
        if (s->IsActiveAndEnabled()) out.push_back(s);
    return out;
}

float AudioSource::RolloffGain(float distance, float minDistance, float maxDistance) {
    // The floor avoids dividing by zero when minDistance is 0, and hi is kept at or above lo so
    // the clamp range is ordered. With 1 and 500, distance 10 gives 0.1 and distance 1000 gives
    // 0.002.
    float lo = std::max(minDistance, 1e-4f);
    float hi = std::max(maxDistance, lo);
    return lo / Clamp(distance, lo, hi);
}

// For a main voice the caller must have removed the old one first, as Play does. The returned
// reference holds only until voices_ changes again.
AudioSource::Voice& AudioSource::StartVoice(const AudioClip& sound, float volumeScale, bool isMain) {
    Voice v;
    v.id = gNextVoiceId++;
    v.clip = &sound;
    v.volumeScale = volumeScale;
    v.startFrame = CurrentFrame();
    if (isMain) {
        voices_.insert(voices_.begin(), v);
        hasMain_ = true;
        return voices_.front();
    }
    voices_.push_back(v);
    return voices_.back();
}

void AudioSource::Play() {
    // The old voice goes before the checks below, so Play() without a usable clip still ends what
    // was playing. One-shots carry on.
    if (hasMain_) {
        voices_.erase(voices_.begin());
        hasMain_ = false;
    }
    if (!clip || clip->Frames() == 0 || !IsActiveAndEnabled()) return;
    StartVoice(*clip, 1, true);
    AudioSystem::NotifyClipStarted(this, *clip);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot || oneShot->Frames() == 0 || !IsActiveAndEnabled()) return;
    // A negative or NaN scale becomes 0: the voice is silent but still runs its length and counts
    // as playing.
    StartVoice(*oneShot, volumeScale >= 0 ? volumeScale : 0.0f, false);
    AudioSystem::NotifyClipStarted(this, *oneShot);
}

void AudioSource::Stop() {
    voices_.clear();
    hasMain_ = false;
}

void AudioSource::Pause() {
    for (Voice& v : voices_) v.paused = true;
}

void AudioSource::UnPause() {
    for (Voice& v : voices_) v.paused = false;
}

bool AudioSource::IsPlaying() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.paused; });
}

float AudioSource::Time() const { return hasMain_ ? float(voices_.front().position) : 0.0f; }

void AudioSource::SetTime(float seconds) {
    if (!hasMain_) return;
    if (!(seconds >= 0)) seconds = 0;  // NaN too
    Voice& v = voices_.front();
    double length = v.clip->Length();
    v.position = Clamp(seconds, 0.0f, float(std::max(0.0, length - kEndEpsilon * 2)));
    // Tells the back end to restart at the new position; with the same generation it would keep
    // its own clock and ignore the seek.
    ++v.generation;
}

size_t AudioSource::OneShotCount() const { return voices_.size() - (hasMain_ ? 1 : 0); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(double seconds, uint64_t frame) {
    double rate = pitch > 0 ? std::min(pitch, 16.0f) : 0.0f;  // as rendered: NaN holds still
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        bool isMain = hasMain_ && i == 0;
        // A voice started in frame 10 is skipped when Advance runs for frame 10 and first moves in
        // frame 11, so it is not charged for time before it began.
        if (!v.paused && v.startFrame != frame) {
            v.position += seconds * rate;
            double length = v.clip->Length();
            if (isMain && loop) {
                // Keeps the overshoot: in a 2 s clip, 2.2 becomes 0.2. One-shots never take this
                // branch, so they end even when `loop` is set.
                if (v.position >= length) v.position = std::fmod(v.position, length);
            } else if (v.position + kEndEpsilon >= length) {
                voices_.erase(voices_.begin() + std::ptrdiff_t(i));
                // Otherwise the one-shot that slides to index 0 would be taken for the own clip.
                // The index stays put, as the next voice now sits at i.
                if (isMain) hasMain_ = false;
                continue;
            }
        }
        ++i;
    }
    // Runs after the loop is done with voices_. A paused voice is still in the list, so it keeps
    // the temporary object alive.
    if (removeWhenDone_ && voices_.empty()) SceneObject::Destroy(&Object());
}

void AudioSource::PlayClipAtPoint(AudioClip* sound, const Vec3& position, float volumeScale) {
    if (!sound || !Runtime::HasCurrent()) return;
    SceneObject* object = SceneObject::Create("One shot audio");
    object->GetTransform().SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    // Leaves the explicit Play() below as the one start, after position, volume and clip are set.
    source->playOnAwake = false;
    source->spatialBlend = 1;
    source->volume = volumeScale;
    source->clip = sound;
    source->removeWhenDone_ = true;
    source->Play();
    // Play() starts nothing for a clip with no frames, so the object is removed at once.
    if (!source->IsPlaying()) SceneObject::Destroy(object);
}

}  // namespace kv
