// Smooth flicker: drives the intensity of the light on its own object along a row of Perlin noise
// walked by the game clock, so it freezes with the game and each light has its own row.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Light;
}

namespace kv::game {

class LightFlicker : public Component {
public:
    float minIntensity = 0.5f;  // lowest intensity
    float maxIntensity = 2;     // highest intensity
    float flickerSpeed = 1;     // noise units walked per second of game clock

    static void Describe(Fields<LightFlicker>& f);

    void Awake() override;
    void Update() override;

private:
    Ref<Light> myLight;     // the object's light; without one the component idles
    float noiseOffset = 0;  // this light's noise row, drawn once from [0, 100]
};

}  // namespace kv::game
