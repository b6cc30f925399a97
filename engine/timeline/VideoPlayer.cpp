/*
 * Turns elapsed time into an index into a list of textures. Prepare and Play only set flags and
 * note the frame number; Advance then completes the preparation, moves time_ and raises the
 * events. Pause keeps time_, while Stop and disabling reset it, and none of them undoes a finished
 * preparation.
 */
#include "engine/timeline/VideoPlayer.h"

#include "engine/core/InstanceList.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

uint64_t CurrentFrame() { return Runtime::HasCurrent() ? Runtime::Current().FrameCount() : 0; }

}  // namespace

void VideoPlayer::Describe(Fields<VideoPlayer>& f) {
    f.Field("frames", &VideoPlayer::frames);
    f.Field("frameRate", &VideoPlayer::frameRate);
    f.Field("isLooping", &VideoPlayer::isLooping);
    f.Field("playOnAwake", &VideoPlayer::playOnAwake);
    f.Field("unscaledTime", &VideoPlayer::unscaledTime);
    f.Field("prepareCompleted", &VideoPlayer::prepareCompleted);
    f.Field("loopPointReached", &VideoPlayer::loopPointReached);
    f.Operation("Prepare", &VideoPlayer::Prepare);
    f.Operation("Play", &VideoPlayer::Play);
    f.Operation("Pause", &VideoPlayer::Pause);
    f.Operation("Stop", &VideoPlayer::Stop);
}

VideoPlayer::VideoPlayer() { InstanceList<VideoPlayer>().push_back(this); }

VideoPlayer::~VideoPlayer() { std::erase(InstanceList<VideoPlayer>(), this); }

const std::vector<VideoPlayer*>& VideoPlayer::All() { return InstanceList<VideoPlayer>(); }

double VideoPlayer::Length() const { return frameRate > 0 ? double(frames.size()) / frameRate : 0.0; }

int VideoPlayer::Frame() const {
    if (frames.empty() || frameRate <= 0) return 0;
    // The epsilon keeps rounding from showing the previous picture: a product of 2.9999999 still
    // gives frame 3. The clamp holds the last picture when time_ equals Length().
    return std::min(int(std::floor(time_ * frameRate + 1e-6)), int(frames.size()) - 1);
}

Texture* VideoPlayer::OutputTexture() const { return prepared_ && !frames.empty() ? frames[size_t(Frame())] : nullptr; }

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    if (frames.empty() || frameRate <= 0) {
        if (!warned_) Log::Warning("VideoPlayer " + Object().Path() + ": nothing to play (no frames or frame rate)");
        warned_ = true;
        return;
    }
    preparing_ = true;
    // Advance compares with this, so a request made earlier in the same frame waits for the next
    // one.
    requestFrame_ = CurrentFrame();
}

void VideoPlayer::Play() {
    if (!IsActiveAndEnabled()) return;
    if (!prepared_) {
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    if (!playing_) {
        // Played to its end, a clip starts over, as a stopped one does.
        if (!isLooping && time_ + 1e-6 >= Length()) time_ = 0;
        playing_ = true;
        requestFrame_ = CurrentFrame();
    }
}

void VideoPlayer::Pause() {
    playing_ = false;
    // Also cancels a Play still waiting for preparation; the preparation itself goes on.
    playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
    playing_ = false;
    playWhenPrepared_ = false;
    time_ = 0;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Advance() {
    if (!IsActiveAndEnabled()) return;
    const Runtime& rt = Runtime::Current();
    if (preparing_) {
        if (rt.FrameCount() == requestFrame_) return;
        preparing_ = false;
        prepared_ = true;
        prepareCompleted.Invoke();
        // Tested after the event, so a handler that calls Pause or Stop cancels the pending start.
        if (playWhenPrepared_ && !playing_) {
            playWhenPrepared_ = false;
            playing_ = true;
        }
        return;  // the first picture shows in this frame; time runs from the next
    }
    if (!playing_ || rt.FrameCount() == requestFrame_) return;
    time_ += unscaledTime ? rt.UnscaledDeltaTime() : rt.DeltaTime();
    const double length = Length();
    if (time_ + 1e-6 >= length) {
        if (isLooping) {
            // Keeps the overshoot: with a length of 2 s, 2.05 becomes 0.05. A step longer than the
            // whole clip still raises the event once.
            time_ = length > 0 ? std::fmod(time_, length) : 0;
        } else {
            time_ = length;
            playing_ = false;
        }
        // Time and playing state are settled first, so a handler may call Play to restart a
        // finished clip from 0.
        loopPointReached.Invoke();
    }
}

}  // namespace kv
