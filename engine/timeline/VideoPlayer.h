// Video playback as this engine does it: a clip is a sequence of still textures (texture assets by
// name in scene data, or a single still) shown at a frame rate. There is no decoding: "preparing"
// takes one frame, then `prepareCompleted` is invoked and OutputTexture() is the picture to show.
//
// Contracts: Prepare() completes in the first frame after the one it was called in. Play() before
// that prepares first and starts once prepared (time counts from then). Playing advances on the
// scaled clock (unscaledTime to change it): frame = floor(time * frameRate). At the end a looping
// player wraps and invokes `loopPointReached`; a non-looping one stops on its last picture and
// invokes it too. Nothing to show (no frames, or a frame rate of 0 or less) never prepares and
// logs one warning.
#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"

#include <vector>

namespace kv {

class Texture;

class VideoPlayer : public Component {
public:
    std::vector<Texture*> frames;  // in order; one texture is a still
    float frameRate = 30;
    bool isLooping = false;
    bool playOnAwake = true;
    bool unscaledTime = false;
    Event prepareCompleted;
    Event loopPointReached;

    static void Describe(Fields<VideoPlayer>& f);

    VideoPlayer();
    ~VideoPlayer() override;

    void Prepare();
    void Play();
    void Pause();
    void Stop();
    bool IsPrepared() const { return prepared_; }
    bool IsPlaying() const { return playing_; }
    double Time() const { return time_; }
    double Length() const;
    int Frame() const;
    // The picture to show now; null until prepared.
    Texture* OutputTexture() const;

    void OnEnable() override;
    void OnDisable() override;

    // --- used by TimelineSystem
    static const std::vector<VideoPlayer*>& All();
    void Advance();

private:
    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    bool warned_ = false;
    double time_ = 0;
    uint64_t requestFrame_ = 0;
};

}  // namespace kv
