/*
 * Keeps the enabled settings in a list ordered by when they were enabled, and turns the fog fields
 * into two answers: the share of colour left at a distance, and the distance past which nothing
 * visible is left. RenderSystem::BuildPlan culls by the second, so a change to one mode's formula
 * has to be made in both functions.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/InstanceList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kv {

void RenderSettings::Describe(Fields<RenderSettings>& f) {
    f.Field("fog", &RenderSettings::fog);
    f.Field("fogMode", &RenderSettings::fogMode);
    f.Field("fogColor", &RenderSettings::fogColor);
    f.Field("fogDensity", &RenderSettings::fogDensity);
    f.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    f.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    f.Field("ambientLight", &RenderSettings::ambientLight);
}

void RenderSettings::OnEnable() { InstanceList<RenderSettings>().push_back(this); }
// Erased by value, not popped, so components may go in any order: enable A then B, disable B, and
// A is in force again.
void RenderSettings::OnDisable() { std::erase(InstanceList<RenderSettings>(), this); }
RenderSettings* RenderSettings::Active() {
    return InstanceList<RenderSettings>().empty() ? nullptr : InstanceList<RenderSettings>().back();
}

float RenderSettings::FogFactor(float distance) const {
    if (!fog) return 1;
    switch (fogMode) {
        case FogMode::Linear:
            // An empty or reversed range would divide by zero or turn the ramp round, so it
            // becomes a hard edge.
            if (fogEndDistance <= fogStartDistance) return distance >= fogEndDistance ? 0.0f : 1.0f;
            return Clamp01((fogEndDistance - distance) / (fogEndDistance - fogStartDistance));
        case FogMode::Exponential: return Clamp01(std::exp(-fogDensity * distance));
        case FogMode::ExponentialSquared: {
            float d = fogDensity * distance;
            return Clamp01(std::exp(-d * d));
        }
    }
    return 1;
}

float RenderSettings::FogHidingDistance() const {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const float ln512 = std::log(512.0f);  // FogFactor(d) < 1/512 from here on
    if (!fog) return kInfinity;
    switch (fogMode) {
        case FogMode::Linear: return fogEndDistance > 0 ? fogEndDistance : kInfinity;
        case FogMode::Exponential: return fogDensity > 0 ? ln512 / fogDensity : kInfinity;
        // Solves exp(-(density * d)^2) = 1/512 for d: at density 0.01, about 2.5 / 0.01 = 250
        // units.
        case FogMode::ExponentialSquared: return fogDensity > 0 ? std::sqrt(ln512) / fogDensity : kInfinity;
    }
    return kInfinity;
}

}  // namespace kv
