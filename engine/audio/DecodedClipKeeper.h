// Which clips a back end that decodes ahead of play keeps decoded. Decoded samples are floats, many
// times the size of the compressed file, and the browser holds them for as long as it is asked to.
// Short clips (the game's sounds) are decoded ahead, so that a sound's first play does not wait.
// Long ones (music, long speech) are decoded when a voice first plays them (the voice joins a few
// tens of milliseconds in) and let go once no voice has been on them for a while, so that a scene's
// music does not stay in memory for the rest of the run; a later play decodes it again. Memory the
// browser has handed out for decoded samples is not given back to the system at once, so what is
// never decoded counts most.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kv {

class AudioClip;

class DecodedClipKeeper {
public:
    // Clips longer than this are long. The game's longest sound is 4 s; its music runs 5 to 48 s.
    static constexpr double kLongSeconds = 4.5;
    // Submits (one a frame) a long clip stays decoded with no voice on it: 10 s at 60 frames a
    // second, 20 at 30, enough for a clip played again soon, such as a room's loop after a pause.
    static constexpr int kIdleSubmits = 600;

    // Long clips are not decoded ahead.
    static bool IsLong(const AudioClip& clip);
    // A voice (playing or paused) is on `clip` in this submit: a long clip's idle time starts again.
    void Used(const AudioClip& clip);
    // Ends a submit: the long clips whose idle time has run out, which the back end drops. They are
    // forgotten here, and kept again once a voice plays them.
    std::vector<uint32_t> EndSubmit();

private:
    std::unordered_map<uint32_t, int> idle_;  // long clips decoded: submits since a voice was on one
};

}  // namespace kv
