// The content of an authored sequence: plain records, read from scene data (inline in a
// TimelinePlayer's "tracks") or from a timeline asset, through the same field list.
//
//   {"duration": 16.667,
//    "activations": [{"object": "Canvas/LOGO", "start": 0, "end": 3.333},
//                    {"object": "Player", "start": 0, "end": 19.783, "active": false}],
//    "audio": [{"clip": "Tick", "time": 5.0}, {"clip": "Noise", "time": 0, "end": 8.7, "loop": true},
//              {"clip": "Door Metal", "time": 6.491, "source": "Exit Door"}],
//    "animations": [{"object": "Canvas/BG", "position": [{"time": 0, "value": [0, 0, 0]}, ...],
//                    "rotation": [{"time": 0, "value": [0, 0, 0]}], "scale": [...]}],
//    "cameras": [{"object": "Timeline Camera", "start": 0, "end": 19.783}]}
//
// Times are seconds from the start of the sequence. A span covers start <= t < end.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"

#include <vector>

namespace kv {

class AudioClip;

// An object switched on for [start, end) and off outside every span of it. A span with `active`
// false turns this round (off during it, on outside), for objects a sequence hides while it runs;
// outside all of an object's spans it takes the opposite of its first span's value.
struct ActivationSpan {
    ObjectRef object;
    float start = 0;
    float end = 0;
    bool active = true;
    static void Describe(Fields<ActivationSpan>& f);
};

// A clip started at `time`. Without a source it plays non-positionally on the player's own
// object; with one it takes that source over (clip, loop) like a bound track. With `end` above
// `time` it is cut off at `end`; otherwise it plays to the end of the clip.
struct AudioCue {
    AudioClip* clip = nullptr;
    float time = 0;
    float end = -1;
    float volume = 1;
    bool loop = false;
    Ref<AudioSource> source;
    static void Describe(Fields<AudioCue>& f);
};

struct Vec3Key {
    float time = 0;
    Vec3 value{0};
    static void Describe(Fields<Vec3Key>& f);
};

struct RotationKey {
    float time = 0;
    Quat value{kIdentity};  // Euler degrees [x, y, z] or a quaternion [x, y, z, w] in data
    static void Describe(Fields<RotationKey>& f);
};

// Local position, rotation and scale keys of one object, each channel optional, linear between
// keys (rotations spherically), held before the first key and after the last.
struct TransformTrack {
    ObjectRef object;  // null in a KeyframeAnimator: its own object
    std::vector<Vec3Key> position;
    std::vector<RotationKey> rotation;
    std::vector<Vec3Key> scale;
    static void Describe(Fields<TransformTrack>& f);

    // The latest key time of any channel.
    float LastKeyTime() const;
    // Sorts every channel's keys by time (stable); data may list them in any order.
    void SortKeys();
    // Applies the sampled channels at `t` to `target`'s local transform.
    void Apply(Transform& target, float t) const;
};

Vec3 SampleKeys(const std::vector<Vec3Key>& keys, float t);
Quat SampleKeys(const std::vector<RotationKey>& keys, float t);

struct TimelineData {
    float duration = -1;  // <= 0: the end of the last span, cue or key
    std::vector<ActivationSpan> activations;
    std::vector<AudioCue> audio;
    std::vector<TransformTrack> animations;
    std::vector<ActivationSpan> cameras;  // camera objects live only during their spans
    static void Describe(Fields<TimelineData>& f);

    bool Empty() const { return activations.empty() && audio.empty() && animations.empty() && cameras.empty(); }
    // `duration` if set, else the latest end of anything in it (a cue without end lasts its clip).
    float Length() const;
};

}  // namespace kv
