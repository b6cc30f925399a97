// Flutters its object (a wing) about its own Z axis: flutterAngle × sin(clock × flutterSpeed)
// degrees on top of the rotation it started with.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class WingFlutter : public Component {
public:
    float flutterSpeed = 1;  // radians per second of game clock
    float flutterAngle = 5;  // amplitude, degrees

    static void Describe(Fields<WingFlutter>& f);

    void Start() override;
    void Update() override;

private:
    Quat initialRotation{kIdentity};  // local rotation at Start
};

}  // namespace kv::game
