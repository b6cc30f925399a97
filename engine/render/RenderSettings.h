// RenderSettings: a scene's fog and ambient light, placed as a component on any object of the
// scene. The most recently enabled one is in force; without one there is no fog and a dim ambient.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"

namespace kv {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings : public Component {
public:
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;  // world units, Linear mode
    float fogEndDistance = 300;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};

    static void Describe(Fields<RenderSettings>& f);
    // The one in force, or null.
    static RenderSettings* Active();

    // Fraction of the surface colour kept at `distance` (1 = no fog).
    float FogFactor(float distance) const;
    // The distance from which the fog leaves less than 1/512 of a surface's colour (nothing a
    // picture of 8 bits a channel can show): the renderer skips what lies wholly beyond it.
    // Infinity without fog or with fog that never gets that thick.
    float FogHidingDistance() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kv
