// Bobs its object up and down about where it started: local y = start y + floatAmplitude ×
// sin(clock × floatSpeed). Works for world objects and interface elements (by their anchored
// position) alike.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class FloatMotion : public Component {
public:
    float floatSpeed = 1;         // radians per second of game clock
    float floatAmplitude = 0.1f;  // in the parent's units (world units, or interface units)

    static void Describe(Fields<FloatMotion>& f);

    void Start() override;
    void Update() override;

private:
    Vec3 startPosition{0};  // local (or anchored) position at Start
};

}  // namespace kv::game
