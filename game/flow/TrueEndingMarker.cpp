/*
 * Sets hasSeenTrueEnding on the current EndingTracker at Start, and does nothing when there is
 * none.
 */
#include "game/flow/TrueEndingMarker.h"

#include "game/flow/EndingTracker.h"

namespace kv::game {

void TrueEndingMarker::Start() {
    if (EndingTracker* tracker = EndingTracker::Instance.Get(); tracker && !tracker->hasSeenTrueEnding)
        tracker->hasSeenTrueEnding = true;
}

}  // namespace kv::game
