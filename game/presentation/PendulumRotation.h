// Swings its object about its X axis like a hanging lamp: X = initial X + maxAngle × sin(clock ×
// speed + a random phase), Y and Z untouched. Lamps with the same settings swing out of phase.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class PendulumRotation : public Component {
public:
    float maxAngle = 45;        // swing amplitude, degrees
    float speed = 1;            // radians per second of game clock
    bool localRotation = true;  // swing in local angles (true) or world angles (false)

    static void Describe(Fields<PendulumRotation>& f);

    void Start() override;
    void Update() override;

private:
    Vec3 ReadEuler() const;

    float initialX = 0;      // starting X angle in (-180, 180]
    float randomOffset = 0;  // phase drawn once from [0, 2π]
};

}  // namespace kv::game
