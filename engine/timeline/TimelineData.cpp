/*
 * Lists the data fields of the timeline records and samples their keys. The Describe functions
 * pair data names with members for reading. SortKeys must run before sampling, because Bracket
 * finds the surrounding keys by binary search; TransformTrack::Apply then writes the interpolated
 * channels to a transform. The length functions work out when a sequence without a set duration
 * ends.
 */
#include "engine/timeline/TimelineData.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace kv {

void ActivationSpan::Describe(Fields<ActivationSpan>& f) {
    f.Field("object", &ActivationSpan::object);
    f.Field("start", &ActivationSpan::start);
    f.Field("end", &ActivationSpan::end);
    f.Field("active", &ActivationSpan::active);
}

void AudioCue::Describe(Fields<AudioCue>& f) {
    f.Field("clip", &AudioCue::clip);
    f.Field("time", &AudioCue::time);
    f.Field("end", &AudioCue::end);
    f.Field("volume", &AudioCue::volume);
    f.Field("loop", &AudioCue::loop);
    f.Field("source", &AudioCue::source);
}

void Vec3Key::Describe(Fields<Vec3Key>& f) {
    f.Field("time", &Vec3Key::time);
    f.Field("value", &Vec3Key::value);
}

void RotationKey::Describe(Fields<RotationKey>& f) {
    f.Field("time", &RotationKey::time);
    f.Field("value", &RotationKey::value);
}

void TransformTrack::Describe(Fields<TransformTrack>& f) {
    f.Field("object", &TransformTrack::object);
    f.Field("position", &TransformTrack::position);
    f.Field("rotation", &TransformTrack::rotation);
    f.Field("scale", &TransformTrack::scale);
}

void TimelineData::Describe(Fields<TimelineData>& f) {
    f.Field("duration", &TimelineData::duration);
    f.Field("activations", &TimelineData::activations);
    f.Field("audio", &TimelineData::audio);
    f.Field("animations", &TimelineData::animations);
    f.Field("cameras", &TimelineData::cameras);
}

namespace {

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // Stable, so keys with equal times keep their listed order, which decides the value taken at a
    // jump.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The pair of keys around `t` and the fraction between them; keys are sorted and non-empty.
template <class Key>
const Key* Bracket(const std::vector<Key>& keys, float t, const Key*& next, float& fraction) {
    next = nullptr;
    fraction = 0;
    // Clamping at both ends also ensures that the search below finds a key after t with another
    // before it.
    if (t <= keys.front().time) return &keys.front();
    if (t >= keys.back().time) return &keys.back();
    // Finds the first key later than t. For key times 0, 2 and 6 and t = 3 that is the key at 6,
    // so a is the one at 2 and the fraction is (3 - 2) / (6 - 2) = 0.25. With two keys at 2, t = 2
    // takes the one listed later, at fraction 0.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key* b = &*it;
    const Key* a = b - 1;
    next = b;
    fraction = b->time > a->time ? (t - a->time) / (b->time - a->time) : 1.0f;
    return a;
}

}  // namespace

Vec3 SampleKeys(const std::vector<Vec3Key>& keys, float t) {
    if (keys.empty()) return Vec3{0};
    const Vec3Key* next;
    float fraction;
    const Vec3Key* a = Bracket(keys, t, next, fraction);
    return next ? Lerp(a->value, next->value, fraction) : a->value;
}

Quat SampleKeys(const std::vector<RotationKey>& keys, float t) {
    if (keys.empty()) return kIdentity;
    const RotationKey* next;
    float fraction;
    const RotationKey* a = Bracket(keys, t, next, fraction);
    return next ? Slerp(a->value, next->value, fraction) : a->value;
}

float TransformTrack::LastKeyTime() const {
    // Starting at 0 makes an empty track, or one with only negative times, report 0.
    float last = 0;
    for (auto& k : position) last = std::max(last, k.time);
    for (auto& k : rotation) last = std::max(last, k.time);
    for (auto& k : scale) last = std::max(last, k.time);
    return last;
}

void TransformTrack::SortKeys() {
    SortByTime(position);
    SortByTime(rotation);
    SortByTime(scale);
}

// A channel without keys leaves that part of the transform as it is; sampling it would write zero
// to a position or scale.
void TransformTrack::Apply(Transform& target, float t) const {
    if (!position.empty()) target.SetLocalPosition(SampleKeys(position, t));
    if (!rotation.empty()) target.SetLocalRotation(SampleKeys(rotation, t));
    if (!scale.empty()) target.SetLocalScale(SampleKeys(scale, t));
}

float TimelineData::Length() const {
    if (duration > 0) return duration;
    float last = 0;
    for (auto& s : activations) last = std::max(last, s.end);
    for (auto& s : cameras) last = std::max(last, s.end);
    for (auto& c : audio) {
        // An end above the start wins. Otherwise a 2 second clip at 5 ends at 7, while a looping
        // cue, or one without a clip, counts only its start, 5.
        float end = c.end > c.time ? c.end : c.time + (c.clip && !c.loop ? float(c.clip->Length()) : 0.0f);
        last = std::max(last, end);
    }
    for (auto& a : animations) last = std::max(last, a.LastKeyTime());
    return last;
}

}  // namespace kv
