#include "src/lib/LaunchGate.h"

namespace karvaleescapedesktop_lib {

bool LaunchGate::TryLaunch(std::string* error) {
    const int64_t now = clock();
    const bool fresh = lastInput > lastLaunch && now - lastInput <= kInputWindowUs;
    if (fresh && now - lastLaunch >= kMinIntervalUs) {
        lastLaunch = now;
        return true;
    }
    ++refusedSinceLog;
    if (now - lastLog >= kMinIntervalUs) {
        if (log) {
            log("opener: refused " + std::to_string(refusedSinceLog) +
                (refusedSinceLog == 1 ? " launch" : " launches") +
                " not asked for by the player (no click or key press just before, or another launch "
                "less than a second ago)");
        }
        lastLog = now;
        refusedSinceLog = 0;
    }
    if (error != nullptr) *error = kRefusal;
    return false;
}

}  // namespace karvaleescapedesktop_lib
