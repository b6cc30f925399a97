/*
 * Passes a button press to the platform layer and logs a warning when there is no platform or it
 * reports that the switch failed.
 */
#include "game/flow/FullScreenToggle.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace kv::game {

void FullScreenToggle::Describe(Fields<FullScreenToggle>& f) {
    f.Operation("ToggleFullScreen", &FullScreenToggle::ToggleFullScreen);
}

void FullScreenToggle::ToggleFullScreen() {
    Platform* platform = Runtime::Current().GetPlatform();
    if (!platform || !platform->ToggleFullscreen())
        Log::Warning("[FullScreenToggle] 전체 화면을 지원하지 않는 환경입니다.");
}

}  // namespace kv::game
