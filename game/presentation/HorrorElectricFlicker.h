// An endless electric stutter: random intensities held for a few hundredths of a second, with an
// occasional blackout. The loop starts at Start and runs while the object is active.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Light;
}

namespace kv::game {

class HorrorElectricFlicker : public Component {
public:
    Ref<Light> targetLight;  // the light to drive; the object's own light when empty
    // ----- Stutter
    float minIntensity = 0;         // lowest random intensity
    float maxIntensity = 1;         // highest random intensity
    float flickerSpeedMin = 0.01f;  // shortest hold of one intensity, seconds
    float flickerSpeedMax = 0.1f;   // longest hold, seconds
    // ----- Blackouts
    float blackoutChance = 0.05f;      // chance per step, 0 to 1
    float blackoutDurationMin = 0.2f;  // seconds
    float blackoutDurationMax = 0.6f;  // seconds

    static void Describe(Fields<HorrorElectricFlicker>& f);

    void Start() override;

private:
    Routine FlickerRoutine();
};

}  // namespace kv::game
