/*
 * Swings one Euler angle on a sine of the game clock, around the centre and phase that Start
 * stores for Update.
 */
#include "game/presentation/PendulumRotation.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"

#include <cmath>

namespace kv::game {

void PendulumRotation::Describe(Fields<PendulumRotation>& f) {
    f.Field("maxAngle", &PendulumRotation::maxAngle);
    f.Field("speed", &PendulumRotation::speed);
    f.Field("localRotation", &PendulumRotation::localRotation);
    f.State("initialX", &PendulumRotation::initialX);
    f.State("randomOffset", &PendulumRotation::randomOffset);
}

Vec3 PendulumRotation::ReadEuler() const {
    return localRotation ? GetTransform().LocalEulerAngles() : GetTransform().EulerAngles();
}

void PendulumRotation::Start() {
    float x = ReadEuler().x;
    // Brings the angle into the signed range: a lamp read as 350 swings around -10.
    initialX = x > 180 ? x - 360 : x;
    randomOffset = Random::Range(0.0f, 6.2831855f);
}

void PendulumRotation::Update() {
    float angle = maxAngle * std::sin(static_cast<float>(Time::GameTime()) * speed + randomOffset) + initialX;
    // Read afresh each frame so that Y and Z keep turns made elsewhere; only X is replaced.
    Vec3 euler = ReadEuler();
    euler.x = angle;
    if (localRotation) GetTransform().SetLocalEulerAngles(euler);
    else GetTransform().SetEulerAngles(euler);
}

}  // namespace kv::game
