#include "engine/timeline/TimelineSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/timeline/KeyframeAnimator.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/timeline/VideoPlayer.h"

#include <algorithm>
#include <vector>

namespace kv {
namespace {

// Advances a snapshot of `all`: notifications may create or destroy players. Destruction is
// deferred to the end of the frame, but a player created and destroyed at once is skipped by
// checking it is still registered.
template <class T>
void AdvanceAll(const std::vector<T*>& all) {
    std::vector<T*> snapshot = all;
    for (T* p : snapshot)
        if (std::find(all.begin(), all.end(), p) != all.end()) p->Advance();
}

}  // namespace

void TimelineSystem::AfterUpdate() {
    AdvanceAll(TimelinePlayer::All());
    AdvanceAll(KeyframeAnimator::All());
    AdvanceAll(VideoPlayer::All());
}

void RegisterTimelineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<TimelinePlayer>("TimelinePlayer");
    ComponentRegistry::Register<KeyframeAnimator>("KeyframeAnimator");
    ComponentRegistry::Register<VideoPlayer>("VideoPlayer");
}

}  // namespace kv
