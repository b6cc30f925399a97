// A small PCG32 generator: the standard library's distributions differ between implementations,
// so every recipe draws its randomness from here to keep the output bytes identical everywhere.
#pragma once

#include <cstdint>

namespace kv::artgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(0), inc((seed << 1u) | 1u) {
        Next();
        state += seed * 0x9E3779B97F4A7C15ull;
        Next();
    }

    std::uint32_t Next() {
        std::uint64_t old = state;
        state = old * 6364136223846793005ull + inc;
        auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorShifted >> rot) | (xorShifted << ((32 - rot) & 31));
    }
    float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1));
    }  // inclusive
    float Bipolar() { return Uniform() * 2 - 1; }
    bool Chance(float p) { return Uniform() < p; }

private:
    std::uint64_t state;
    std::uint64_t inc;
};

// Stable 64-bit hash of a name, used to seed a recipe from its asset name.
inline std::uint64_t HashName(const char* s) {
    std::uint64_t h = 1469598103934665603ull;
    for (; *s; ++s) h = (h ^ static_cast<unsigned char>(*s)) * 1099511628211ull;
    return h;
}

}  // namespace kv::artgen
