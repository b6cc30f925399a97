/*
 * Awake finds the light and draws a noise row; Update then samples that row at the clock's
 * position and maps the sample to an intensity.
 */
#include "game/presentation/LightFlicker.h"

#include "engine/core/Time.h"
#include "engine/math/Noise.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"

namespace kv::game {

void LightFlicker::Describe(Fields<LightFlicker>& f) {
    f.Field("minIntensity", &LightFlicker::minIntensity);
    f.Field("maxIntensity", &LightFlicker::maxIntensity);
    f.Field("flickerSpeed", &LightFlicker::flickerSpeed);
    f.State("myLight", &LightFlicker::myLight);
    f.State("noiseOffset", &LightFlicker::noiseOffset);
}

void LightFlicker::Awake() {
    myLight = GetComponent<Light>();
    noiseOffset = Random::Range(0.0f, 100.0f);
}

void LightFlicker::Update() {
    Light* light = myLight.Get();
    if (!light) return;
    float n = Clamp01(PerlinNoise(static_cast<float>(Time::GameTime()) * flickerSpeed, noiseOffset));
    // Clamping keeps n inside [0, 1], so intensity stays between the two limits: with 0.5 and 2, n
    // = 0.5 gives 1.25.
    light->intensity = minIntensity + (maxIntensity - minIntensity) * n;
}

}  // namespace kv::game
