// A small keyframe animation on an object and its children: transform keys played once (ending
// on the last key, then `finished`) or looped, on scaled time unless unscaledTime is set.
//
// Contracts: Play() restarts from 0 and applies time 0 at once; the frame in which it is called
// adds no time. A one-shot ends in the first frame whose time reaches the length (`duration`, or
// the last key when it is 0 or less), holds the last key and invokes `finished` once. A loop wraps
// and never finishes. playOnAwake plays on every enable; disabling stops without the event.
#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/timeline/TimelineData.h"

#include <vector>

namespace kv {

class KeyframeAnimator : public Component {
public:
    std::vector<TransformTrack> tracks;  // a track without object animates this object
    float duration = 0;
    bool loop = false;
    bool playOnAwake = true;
    bool unscaledTime = false;
    Event finished;

    static void Describe(Fields<KeyframeAnimator>& f);

    KeyframeAnimator();
    ~KeyframeAnimator() override;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    double Time() const { return time_; }
    float Length() const;

    void OnEnable() override;
    void OnDisable() override;

    // --- used by TimelineSystem
    static const std::vector<KeyframeAnimator*>& All();
    void Advance();

private:
    void Apply(float t);

    bool playing_ = false;
    double time_ = 0;
    uint64_t startFrame_ = 0;
};

}  // namespace kv
