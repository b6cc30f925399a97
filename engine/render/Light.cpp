#include "engine/render/Light.h"

#include "engine/core/InstanceList.h"
#include "engine/render/Mesh.h"

#include <algorithm>

namespace kv {

void Light::Describe(Fields<Light>& f) {
    f.Field("lightType", &Light::type);  // "type" names the component in scene data
    f.Field("color", &Light::color);
    f.Field("intensity", &Light::intensity);
    f.Field("range", &Light::range);
    f.Field("spotAngle", &Light::spotAngle);
}

void Light::OnEnable() { InstanceList<Light>().push_back(this); }
void Light::OnDisable() { std::erase(InstanceList<Light>(), this); }
const std::vector<Light*>& Light::AllEnabled() { return InstanceList<Light>(); }

float Light::Attenuation(float distance) const {
    if (type == LightType::Directional) return 1;
    if (range <= 0 || distance >= range) return 0;
    // Inverse-square-like fall-off windowed to reach exactly zero at the range; the shader uses
    // the same formula (GlBackend.cpp).
    float r = distance / range;
    float window = 1 - r * r;
    return window * window / (1 + 25 * r * r);
}

float Light::Influence(const Bounds& worldBounds) const {
    float brightness = intensity * std::max({color.r, color.g, color.b});
    if (brightness <= 0) return 0;
    if (type == LightType::Directional) return brightness * 2;  // reaches everything at full strength
    Vec3 position = GetTransform().Position();
    float attenuation = Attenuation(worldBounds.Distance(position));
    if (attenuation <= 0) return 0;
    if (type == LightType::Spot) {
        // Outside the cone (widened by the box's size) the spot does nothing.
        Vec3 toBox = worldBounds.Center() - position;
        float distance = glm::length(toBox);
        float radius = glm::length(worldBounds.Extents());
        if (distance > radius) {
            float angleToCentre = Angle(GetTransform().Forward(), toBox);
            float angularRadius = glm::degrees(std::asin(std::min(1.0f, radius / distance)));
            if (angleToCentre - angularRadius > spotAngle / 2) return 0;
        }
    }
    return brightness * attenuation;
}

}  // namespace kv
