#include "engine/math/Random.h"

namespace kv {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{kStartSeed};
    return engine;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

float Random::Value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    uint64_t bits = Engine()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / double((1u << 24) - 1));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec3 Random::InsideUnitSphere() {
    // Rejection from the enclosing cube: uniform in volume, about 1.9 draws of three on average.
    while (true) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(Engine());
}

}  // namespace kv
