// A noise-driven wobble of the local rotation about the chosen axes, each within ± its range of
// the starting angle, at a rate that itself drifts between minSpeed and maxSpeed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class SmoothRandomRotation : public Component {
public:
    // ----- Axes
    bool useX = true;
    bool useY = false;
    bool useZ = false;
    // ----- Amplitudes, degrees (±)
    float rangeX = 10;
    float rangeY = 10;
    float rangeZ = 10;
    // ----- Rate of the noise walk
    float minSpeed = 0.5f;
    float maxSpeed = 2;

    static void Describe(Fields<SmoothRandomRotation>& f);

    void Start() override;
    void Update() override;

private:
    Vec3 initialRotation{0};  // local Euler angles at Start
    float offsetX = 0;        // noise rows: [0, 100], [100, 200], [200, 300]
    float offsetY = 0;
    float offsetZ = 0;
    float speedOffset = 0;  // noise row of the rate, [300, 400]
};

}  // namespace kv::game
