// Which clips a back end that decodes ahead of play keeps decoded. Decoded samples are floats, many
// times the size of the compressed file, and the browser holds them for as long as it is asked to.
// Every clip is decoded ahead, so that its first play does not wait, but long ones (music, long
// speech) are let go once no voice has been on them for a while: a scene's music does not stay in
// memory for the rest of the run, and a later play decodes it again.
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

    static bool IsLong(const AudioClip& clip);
    // `clip` was queued for decoding, or a voice (playing or paused) is on it in this submit: a long
    // clip's idle time starts again.
    void Used(const AudioClip& clip);
    // Ends a submit: the long clips whose idle time has run out, which the back end drops. They are
    // forgotten here, and kept again once a voice plays them.
    std::vector<uint32_t> EndSubmit();

private:
    std::unordered_map<uint32_t, int> idle_;  // long clips decoded: submits since a voice was on one
};

}  // namespace kv
