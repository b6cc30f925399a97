// Light: a point, spot or directional light on its object (spot and directional lights shine
// along the object's forward). Switched off by disabling the component (or its object).
//
// Point and spot lights reach `range` world units with a smooth fall-off that reaches zero at the
// range; a spot's cone is `spotAngle` degrees wide (full angle) with a soft edge.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"

#include <vector>

namespace kv {

struct Bounds;

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color{1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;

    static void Describe(Fields<Light>& f);
    static const std::vector<Light*>& AllEnabled();

    // Attenuation 0..1 of a point or spot light at `distance` (1 for directional lights).
    float Attenuation(float distance) const;
    // How much this light matters to an object with these world bounds: its brightness times the
    // attenuation at the box's nearest point (and the cone for spots). 0 means no effect at all.
    float Influence(const Bounds& worldBounds) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kv
