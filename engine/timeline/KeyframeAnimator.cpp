/*
 * Plays transform tracks by summing frame times and sampling the tracks at the result. Instances
 * join a shared list on construction and leave it on destruction, so the list also holds disabled
 * ones and Advance filters them out. Play sorts the keys before the first sample, because the
 * sampling relies on their order.
 */
#include "engine/timeline/KeyframeAnimator.h"

#include "engine/core/InstanceList.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

// Summed frame times can land just short of the length; this slack ends the play in that frame
// instead of one later.
constexpr double kAnimationEndEpsilon = 1e-6;

}  // namespace

void KeyframeAnimator::Describe(Fields<KeyframeAnimator>& f) {
    f.Field("tracks", &KeyframeAnimator::tracks);
    f.Field("duration", &KeyframeAnimator::duration);
    f.Field("loop", &KeyframeAnimator::loop);
    f.Field("playOnAwake", &KeyframeAnimator::playOnAwake);
    f.Field("unscaledTime", &KeyframeAnimator::unscaledTime);
    f.Field("finished", &KeyframeAnimator::finished);
    f.Operation("Play", &KeyframeAnimator::Play);
    f.Operation("Stop", &KeyframeAnimator::Stop);
}

KeyframeAnimator::KeyframeAnimator() { InstanceList<KeyframeAnimator>().push_back(this); }

KeyframeAnimator::~KeyframeAnimator() { std::erase(InstanceList<KeyframeAnimator>(), this); }

const std::vector<KeyframeAnimator*>& KeyframeAnimator::All() { return InstanceList<KeyframeAnimator>(); }

float KeyframeAnimator::Length() const {
    if (duration > 0) return duration;
    float last = 0;
    for (const auto& t : tracks) last = std::max(last, t.LastKeyTime());
    return last;
}

void KeyframeAnimator::OnEnable() {
    if (playOnAwake) Play();
}

void KeyframeAnimator::OnDisable() { playing_ = false; }

void KeyframeAnimator::Play() {
    if (!IsActiveAndEnabled()) return;
    for (auto& t : tracks) t.SortKeys();
    playing_ = true;
    time_ = 0;
    startFrame_ = Runtime::HasCurrent() ? Runtime::Current().FrameCount() : 0;
    Apply(0);
}

void KeyframeAnimator::Stop() { playing_ = false; }

void KeyframeAnimator::Apply(float t) {
    for (const auto& track : tracks) {
        // A track whose assigned object is gone is skipped; only a track never given one falls
        // back to this object.
        SceneObject* o = track.object.WasAssigned() ? track.object.Get() : &Object();
        if (o) track.Apply(o->GetTransform(), t);
    }
}

void KeyframeAnimator::Advance() {
    if (!playing_ || !IsActiveAndEnabled()) return;
    const Runtime& rt = Runtime::Current();
    if (rt.FrameCount() == startFrame_) return;
    time_ += unscaledTime ? rt.UnscaledDeltaTime() : rt.DeltaTime();
    const double length = Length();
    if (loop) {
        // Keeps the overshoot: with length 2, time 2.5 becomes 0.5. A zero length skips the fmod,
        // which would give NaN.
        if (length > 0 && time_ >= length) time_ = std::fmod(time_, length);
        Apply(float(time_));
        return;
    }
    if (time_ + kAnimationEndEpsilon >= length) {
        time_ = length;
        Apply(float(length));
        // Cleared before the event, so that a handler calling Play() is not undone.
        playing_ = false;
        finished.Invoke();
        return;
    }
    Apply(float(time_));
}

}  // namespace kv
