/*
 * Counts, for each long clip, the submits since a voice was last on it, and hands back the ids
 * whose time has run out.
 */
#include "engine/audio/DecodedClipKeeper.h"

#include "engine/audio/AudioClip.h"

namespace kv {

bool DecodedClipKeeper::IsLong(const AudioClip& clip) { return clip.Length() > kLongSeconds; }

void DecodedClipKeeper::Used(const AudioClip& clip) {
    if (IsLong(clip)) idle_[clip.Id()] = 0;
}

std::vector<uint32_t> DecodedClipKeeper::EndSubmit() {
    std::vector<uint32_t> dropped;
    for (auto it = idle_.begin(); it != idle_.end();) {
        // Tested before counting: a clip last used in submit 1 is dropped at the end of submit
        // 601.
        if (it->second >= kIdleSubmits) {
            dropped.push_back(it->first);
            it = idle_.erase(it);
        } else {
            ++it->second;
            ++it;
        }
    }
    return dropped;
}

}  // namespace kv
