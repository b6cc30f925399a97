// The one seedable uniform random source of the engine. Tests fix the seed for repeatable runs.
#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <random>

namespace kv {

class Random {
public:
    static constexpr uint64_t kStartSeed = 0x4b56;  // the sequence a program starts with
    static void Seed(uint64_t seed);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max), the usual integer rule; returns min when max <= min.
    static int Range(int min, int max);
    // Uniform in [0, 1].
    static float Value();
    // Uniform in the ball of radius 1 (the surface included).
    static Vec3 InsideUnitSphere();

private:
    static std::mt19937_64& Engine();
};

}  // namespace kv
