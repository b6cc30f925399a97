// The frame clock, as game code reads it. All values in seconds.
#pragma once

#include <cstdint>

namespace kv {

class Time {
public:
    // Scaled frame time: unscaled delta times the time scale (0 while paused).
    static float DeltaTime();
    // Frame time regardless of the time scale (clamped to MaximumDeltaTime).
    static float UnscaledDeltaTime();
    // Scaled game clock since start; stands still while the time scale is 0.
    static double GameTime();
    // Unscaled clock since start.
    static double UnscaledTime();
    // Real clock as the platform measured it (headless: the sum of fixed steps).
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    static uint64_t FrameCount();
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace kv
