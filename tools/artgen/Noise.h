// Value noise and fractal sums that tile with a given period, so world textures repeat without seams.
#pragma once

#include <cstdint>

namespace kv::artgen {

class Noise {
public:
    explicit Noise(std::uint32_t seed) : seed(seed) {}

    // Smooth value noise in [0, 1]; periodX/periodY > 0 make it repeat every that many units.
    float Value(float x, float y, int periodX = 0, int periodY = 0) const;
    // Sum of `octaves` layers, each twice the frequency and `gain` times the amplitude; in [0, 1].
    float Fbm(float x, float y, int octaves, int periodX = 0, int periodY = 0, float gain = 0.5f) const;
    // Distance to the nearest of a jittered point per cell (cellular noise), periodic as above.
    float Cells(float x, float y, int periodX = 0, int periodY = 0) const;
    // Hash of a lattice point in [0, 1).
    float Hash(int x, int y) const;

private:
    std::uint32_t seed;
};

}  // namespace kv::artgen
