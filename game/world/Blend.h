// A timed blend from A to B, for the fades, glides, lid and door swings that run inside routines.
//
//   co_await Blend(fadeDuration, [this](float f) { if (Image* i = image.Get()) i->SetAlpha(f); });
//   co_await RealBlend(kFadeSeconds, step);  // on unscaled time: runs on during a pause
//
// The step is called once a frame, first in the frame the blend is awaited, with f the share of
// `seconds` gone by so far (the frame times summed, then divided), clamped to [0, 1]; the blend
// waits for the next frame after each call. The last call gets exactly 1, and the awaiting routine
// goes on in the frame after it. A step may return bool: false (its target is gone) ends the blend
// at once. Nothing is called when `seconds` is 0 or less. Blend counts scaled game time (frozen
// while the time scale is 0), RealBlend unscaled time, as Seconds and RealSeconds do.
#pragma once

#include "engine/core/Routine.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace kv::game {

namespace detail {
Routine RunBlend(float seconds, bool unscaled, std::function<bool(float)> step);

template <class Step>
std::function<bool(float)> BlendStep(Step step) {
    if constexpr (std::is_same_v<std::invoke_result_t<Step&, float>, bool>) {
        return step;
    } else {
        return [step = std::move(step)](float f) mutable {
            step(f);
            return true;
        };
    }
}
}  // namespace detail

template <class Step>
Routine Blend(float seconds, Step step) {
    return detail::RunBlend(seconds, false, detail::BlendStep(std::move(step)));
}

template <class Step>
Routine RealBlend(float seconds, Step step) {
    return detail::RunBlend(seconds, true, detail::BlendStep(std::move(step)));
}

}  // namespace kv::game
