/*
 * Start settles which light to drive and launches FlickerRoutine, whose every pass may begin with
 * a blackout and then sets a random intensity and holds it.
 */
#include "game/presentation/HorrorElectricFlicker.h"

#include "engine/math/Random.h"
#include "engine/render/Light.h"

namespace kv::game {

void HorrorElectricFlicker::Describe(Fields<HorrorElectricFlicker>& f) {
    f.Field("targetLight", &HorrorElectricFlicker::targetLight);
    f.Field("minIntensity", &HorrorElectricFlicker::minIntensity);
    f.Field("maxIntensity", &HorrorElectricFlicker::maxIntensity);
    f.Field("flickerSpeedMin", &HorrorElectricFlicker::flickerSpeedMin);
    f.Field("flickerSpeedMax", &HorrorElectricFlicker::flickerSpeedMax);
    f.Field("blackoutChance", &HorrorElectricFlicker::blackoutChance);
    f.Field("blackoutDurationMin", &HorrorElectricFlicker::blackoutDurationMin);
    f.Field("blackoutDurationMax", &HorrorElectricFlicker::blackoutDurationMax);
}

void HorrorElectricFlicker::Start() {
    if (!targetLight) targetLight = GetComponent<Light>();
    StartRoutine(FlickerRoutine());
}

Routine HorrorElectricFlicker::FlickerRoutine() {
    for (;;) {
        // At the default chance, one pass in twenty on average starts with a blackout.
        if (Random::Value() < blackoutChance) {
            // Blackouts switch the light off and leave its intensity alone. No wait follows the
            // switch back on, so the light returns with the new intensity chosen below.
            if (Light* light = targetLight.Get()) light->SetEnabled(false);
            co_await Seconds(Random::Range(blackoutDurationMin, blackoutDurationMax));
            if (Light* light = targetLight.Get()) light->SetEnabled(true);
        }
        float hold = Random::Range(flickerSpeedMin, flickerSpeedMax);
        float intensity = Random::Range(minIntensity, maxIntensity);
        if (Light* light = targetLight.Get()) light->intensity = intensity;
        co_await Seconds(hold);  // a routine resumes at most once a frame, so a zero hold is one frame
    }
}

}  // namespace kv::game
