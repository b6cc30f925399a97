// Plays an authored sequence (TimelineData): object activation spans, audio cues, transform keys
// and camera spans, once, from 0 to its length.
//
// Contracts:
// - Time runs on the scaled frame clock (frozen while the time scale is 0) unless unscaledTime is
//   set, advanced by TimelineSystem after the frame's Update and routines. Play() evaluates time 0
//   at once; the frame in which Play() is called adds no time, so in frame N + k the sequence
//   stands at k frames' time.
// - No loop and no hold: when the time reaches the length, or Stop() is called while playing, every
//   object the sequence switched or moved returns to the state it had when Play() began, audio the
//   sequence started is stopped, and `stopped` is invoked once.
// - Play() while playing does nothing; Play() after a stop starts again from 0.
// - playOnAwake plays each time the component becomes enabled. Disabling it (or its object)
//   stops it where it is, without the notification and without reverting, so a scene being
//   unloaded calls nobody and wakes nothing.
// - The sequence comes from `timeline` (an asset, bound to this object's scene in Awake) when set,
//   else from the inline `tracks`.
#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/timeline/TimelineData.h"

#include <vector>

namespace kv {

class TimelineAsset;

class TimelinePlayer : public Component {
public:
    TimelineAsset* timeline = nullptr;
    TimelineData tracks;
    bool playOnAwake = true;
    bool unscaledTime = false;
    Event stopped;

    static void Describe(Fields<TimelinePlayer>& f);

    TimelinePlayer();
    ~TimelinePlayer() override;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds since Play(); 0 when not playing.
    double Time() const { return playing_ ? time_ : 0.0; }
    double Duration() const { return tracks.Length(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // --- used by TimelineSystem
    static const std::vector<TimelinePlayer*>& All();
    void Advance();

private:
    struct Tracked {
        ObjectRef object;
        bool wasActive = false;
        bool hasSpans = false;
        bool hasPose = false;
        Vec3 position{0}, scale{1};
        Quat rotation{kIdentity};
    };
    Tracked& Track(SceneObject& object);
    void Evaluate();
    // Ends playback; `revert` puts switched and moved objects back (not while being torn down).
    void Finish(bool notify, bool revert);
    AudioSource* CueSource(size_t cue);
    // The track's object; its own object when the track names none; null when it is gone.
    SceneObject* AnimatedObject(const TransformTrack& track);

    bool playing_ = false;
    double time_ = 0;
    uint64_t startFrame_ = 0;
    std::vector<Tracked> tracked_;
    std::vector<bool> cueStarted_;
    std::vector<Ref<AudioSource>> cueSources_;  // per cue: where it plays (own or bound)
    // A source bound in the scene keeps its own settings: a cue borrows it and gives back its clip,
    // loop and volume when the cue ends or the sequence stops.
    struct BorrowedSource {
        bool borrowed = false;
        AudioClip* clip = nullptr;
        bool loop = false;
        float volume = 1;
    };
    std::vector<BorrowedSource> borrowed_;
    void GiveBack(size_t cue);
};

}  // namespace kv
