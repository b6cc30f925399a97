/*
 * Runs a sequence over scene objects and audio sources, and puts them back when it ends or is
 * stopped. Play records the active state and pose of the objects involved before the first
 * Evaluate; Advance adds frame time and evaluates again until the length is reached, then Finish
 * stops the cues, returns borrowed sources and restores the objects. Disabling the component also
 * goes through Finish, but without restoring objects or raising the event. The cue arrays run
 * parallel to tracks.audio, so that list must keep its length during play.
 */
#include "engine/timeline/TimelinePlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/InstanceList.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>

namespace kv {
namespace {

constexpr double kEndEpsilon = 1e-6;

}  // namespace

void TimelinePlayer::Describe(Fields<TimelinePlayer>& f) {
    f.Field("timeline", &TimelinePlayer::timeline);
    f.Field("tracks", &TimelinePlayer::tracks);
    f.Field("playOnAwake", &TimelinePlayer::playOnAwake);
    f.Field("unscaledTime", &TimelinePlayer::unscaledTime);
    f.Field("stopped", &TimelinePlayer::stopped);
    f.Operation("Play", &TimelinePlayer::Play);
    f.Operation("Stop", &TimelinePlayer::Stop);
}

TimelinePlayer::TimelinePlayer() { InstanceList<TimelinePlayer>().push_back(this); }

TimelinePlayer::~TimelinePlayer() { std::erase(InstanceList<TimelinePlayer>(), this); }

const std::vector<TimelinePlayer*>& TimelinePlayer::All() { return InstanceList<TimelinePlayer>(); }

// A bound asset replaces tracks written inline; references that fail are logged and the rest is
// kept.
void TimelinePlayer::Awake() {
    if (!timeline) return;
    std::vector<std::string> errors;
    tracks = timeline->Bind(Object(), &errors);
    for (const std::string& e : errors)
        Log::Error("TimelinePlayer " + Object().Path() + ": timeline \"" + timeline->Name() + "\": " + e);
}

void TimelinePlayer::OnEnable() {
    if (playOnAwake) Play();
}

void TimelinePlayer::OnDisable() { Finish(false, false); }

// Finds or adds the object's record, keeping one per object. The active state is read when the
// record is made, so that must happen before Evaluate changes anything. The returned reference
// lasts only until the next call, since push_back can move the records.
TimelinePlayer::Tracked& TimelinePlayer::Track(SceneObject& object) {
    for (Tracked& t : tracked_)
        if (t.object.Get() == &object) return t;
    Tracked t;
    t.object = &object;
    t.wasActive = object.ActiveSelf();
    tracked_.push_back(t);
    return tracked_.back();
}

SceneObject* TimelinePlayer::AnimatedObject(const TransformTrack& track) {
    if (track.object.WasAssigned()) return track.object.Get();
    return &Object();
}

void TimelinePlayer::Play() {
    // A call during play is ignored; restarting here would record the sequence's own changes as
    // the state to restore.
    if (playing_ || !IsActiveAndEnabled()) return;
    for (auto& track : tracks.animations) track.SortKeys();
    playing_ = true;
    time_ = 0;
    startFrame_ = Runtime::HasCurrent() ? Runtime::Current().FrameCount() : 0;
    tracked_.clear();
    for (auto* spans : {&tracks.activations, &tracks.cameras})
        for (auto& span : *spans)
            if (span.object) Track(*span.object).hasSpans = true;
    for (auto& track : tracks.animations) {
        SceneObject* o = AnimatedObject(track);
        if (!o) continue;
        Tracked& t = Track(*o);
        const Transform& tf = o->GetTransform();
        t.hasPose = true;
        t.position = tf.LocalPosition();
        t.rotation = tf.LocalRotation();
        t.scale = tf.LocalScale();
    }
    cueStarted_.assign(tracks.audio.size(), false);
    // Resized rather than cleared, so audio sources added for cues in an earlier play are reused.
    cueSources_.resize(tracks.audio.size());
    borrowed_.assign(tracks.audio.size(), {});
    Evaluate();
}

void TimelinePlayer::Stop() { Finish(true, true); }

void TimelinePlayer::Advance() {
    if (!playing_ || !IsActiveAndEnabled()) return;
    if (Runtime::HasCurrent() && Runtime::Current().FrameCount() == startFrame_) return;
    const Runtime& rt = Runtime::Current();
    time_ += unscaledTime ? rt.UnscaledDeltaTime() : rt.DeltaTime();
    // The end time itself is not evaluated: objects go straight back to their recorded state.
    if (time_ + kEndEpsilon >= tracks.Length()) {
        Finish(true, true);
        return;
    }
    Evaluate();
}

AudioSource* TimelinePlayer::CueSource(size_t cue) {
    const AudioCue& c = tracks.audio[cue];
    if (c.source.WasAssigned()) return c.source.Get();  // a bound source that is gone plays nothing
    if (AudioSource* s = cueSources_[cue].Get()) return s;
    // Non-positional cues each get a source of their own on this object, so that they overlap and
    // each can be cut off at its end.
    auto* s = Object().AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->spatialBlend = 0;
    return s;
}

void TimelinePlayer::Evaluate() {
    // The sum of float frame times may land a hair below a boundary that is a whole number of
    // frames; count such a boundary as reached, as the end of the sequence is.
    const double t = time_ + kEndEpsilon;
    // Activation: an object is on while any of its spans covers t.
    for (Tracked& tr : tracked_) {
        SceneObject* o = tr.object.Get();
        if (!o) continue;
        bool spanned = false, on = false, covered = false;
        for (auto* spans : {&tracks.activations, &tracks.cameras})
            for (const ActivationSpan& s : *spans) {
                if (s.object.Get() != o) continue;
                // The first span listed sets the state outside: with a single span [0, 3) and
                // active false, the object is off at 1 and on at 3.
                if (!spanned) on = !s.active;  // the state outside its spans
                spanned = true;
                if (s.start <= t && t < s.end) {
                    // An "on" span wins over an "off" span that covers the same moment.
                    on = covered ? (on || s.active) : s.active;
                    covered = true;
                }
            }
        if (spanned && o->ActiveSelf() != on) o->SetActive(on);
    }
    for (const TransformTrack& track : tracks.animations) {
        if (SceneObject* o = AnimatedObject(track)) track.Apply(o->GetTransform(), float(time_));
    }
    for (size_t i = 0; i < tracks.audio.size(); ++i) {
        const AudioCue& c = tracks.audio[i];
        if (!c.clip) continue;
        if (!cueStarted_[i] && c.time <= t) {
            // Marked before the source is looked up, so a cue whose source is gone is not tried
            // again in this play.
            cueStarted_[i] = true;
            AudioSource* s = CueSource(i);
            if (!s) continue;
            cueSources_[i] = s;
            float volume = c.volume;
            if (c.source.WasAssigned()) {
                // Saved before the overwrites below. A cue volume of 0.5 on a source at 0.8 plays
                // at 0.4, and GiveBack later returns the 0.8.
                borrowed_[i] = BorrowedSource{true, s->clip, s->loop, s->volume};
                volume *= s->volume;  // the cue scales the level authored on the bound source
            }
            s->clip = c.clip;
            s->loop = c.loop;
            s->volume = volume;
            s->Play();
        }
        if (cueStarted_[i] && c.end > c.time && t >= c.end) {
            // A source that has since been given another clip is not stopped.
            if (AudioSource* s = cueSources_[i].Get(); s && s->clip == c.clip) s->Stop();
            GiveBack(i);
        }
    }
}

// Clearing the flag first makes a repeated call do nothing. The clip is put back only if the
// source still holds the cue's, while loop and volume are restored either way.
void TimelinePlayer::GiveBack(size_t cue) {
    if (cue >= borrowed_.size() || !borrowed_[cue].borrowed) return;
    BorrowedSource b = borrowed_[cue];
    borrowed_[cue].borrowed = false;
    AudioSource* s = cueSources_[cue].Get();
    if (!s) return;
    if (s->clip == tracks.audio[cue].clip) s->clip = b.clip;
    s->loop = b.loop;
    s->volume = b.volume;
}

void TimelinePlayer::Finish(bool notify, bool revert) {
    if (!playing_) return;
    // Cleared first: restoring an active state may disable this component, and the nested call
    // from OnDisable then returns at once.
    playing_ = false;
    time_ = 0;
    // Must come before GiveBack, which swaps the clip this test compares.
    for (size_t i = 0; i < cueSources_.size(); ++i)
        if (AudioSource* s = cueSources_[i].Get(); s && cueStarted_[i] && s->clip == tracks.audio[i].clip) s->Stop();
    for (size_t i = 0; i < borrowed_.size(); ++i) GiveBack(i);
    for (Tracked& tr : tracked_) {
        SceneObject* o = tr.object.Get();
        if (!o || !revert) continue;
        if (tr.hasPose) {
            o->GetTransform().SetLocalPosition(tr.position);
            o->GetTransform().SetLocalRotation(tr.rotation);
            o->GetTransform().SetLocalScale(tr.scale);
        }
        if (tr.hasSpans && o->ActiveSelf() != tr.wasActive) o->SetActive(tr.wasActive);
    }
    tracked_.clear();
    // Comes last, so a handler can call Play() without its new records being cleared.
    if (notify) stopped.Invoke();
}

}  // namespace kv
