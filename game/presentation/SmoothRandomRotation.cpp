/*
 * Start draws the random noise rows and stores the starting angles, and Update turns them into a
 * new rotation on each frame. Update builds the angles from initialRotation rather than from the
 * current rotation, so offsets never add up over time. An axis that is switched off keeps its
 * starting angle.
 */
#include "game/presentation/SmoothRandomRotation.h"

#include "engine/core/Time.h"
#include "engine/math/Noise.h"
#include "engine/math/Random.h"

namespace kv::game {

void SmoothRandomRotation::Describe(Fields<SmoothRandomRotation>& f) {
    f.Field("useX", &SmoothRandomRotation::useX);
    f.Field("useY", &SmoothRandomRotation::useY);
    f.Field("useZ", &SmoothRandomRotation::useZ);
    f.Field("rangeX", &SmoothRandomRotation::rangeX);
    f.Field("rangeY", &SmoothRandomRotation::rangeY);
    f.Field("rangeZ", &SmoothRandomRotation::rangeZ);
    f.Field("minSpeed", &SmoothRandomRotation::minSpeed);
    f.Field("maxSpeed", &SmoothRandomRotation::maxSpeed);
    f.State("initialRotation", &SmoothRandomRotation::initialRotation);
    f.State("offsetX", &SmoothRandomRotation::offsetX);
    f.State("offsetY", &SmoothRandomRotation::offsetY);
    f.State("offsetZ", &SmoothRandomRotation::offsetZ);
    f.State("speedOffset", &SmoothRandomRotation::speedOffset);
}

void SmoothRandomRotation::Start() {
    initialRotation = GetTransform().LocalEulerAngles();
    // The separate intervals keep the axes from reading the same noise row and swinging in step.
    offsetX = Random::Range(0.0f, 100.0f);
    offsetY = Random::Range(100.0f, 200.0f);
    offsetZ = Random::Range(200.0f, 300.0f);
    speedOffset = Random::Range(300.0f, 400.0f);
}

void SmoothRandomRotation::Update() {
    float clock = static_cast<float>(Time::GameTime());
    float rate = minSpeed + (maxSpeed - minSpeed) * Clamp01(PerlinNoise(clock * 0.1f, speedOffset));
    float p = clock * rate;
    // Stretches noise from 0..1 to -1..1 before scaling: 0.75 with a range of 10 gives +5 degrees.
    // The clamp keeps the result within the range.
    auto wobble = [p](float offset, float range) { return (2 * Clamp01(PerlinNoise(p, offset)) - 1) * range; };
    Vec3 angles = initialRotation;
    if (useX) angles.x += wobble(offsetX, rangeX);
    if (useY) angles.y += wobble(offsetY, rangeY);
    if (useZ) angles.z += wobble(offsetZ, rangeZ);
    GetTransform().SetLocalEulerAngles(angles);
}

}  // namespace kv::game
