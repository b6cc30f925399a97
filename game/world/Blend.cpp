/*
 * One loop serves scaled and unscaled blends; time is added before the step, so an overshooting
 * last frame still delivers exactly 1.
 */
#include "game/world/Blend.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace kv::game::detail {

Routine RunBlend(float seconds, bool unscaled, std::function<bool(float)> step) {
    for (float elapsed = 0; elapsed < seconds;) {
        elapsed += unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        if (!step(Clamp01(elapsed / seconds))) co_return;
        co_await NextFrame();
    }
}

}  // namespace kv::game::detail
