// Two-dimensional gradient (Perlin) noise.
#pragma once

namespace kv {

// Smooth noise in [0, 1] (0.5 at integer lattice points), repeating every 256 units.
float PerlinNoise(float x, float y);

}  // namespace kv
