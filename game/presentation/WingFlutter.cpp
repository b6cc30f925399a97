/*
 * Stores the starting rotation once and applies a sine swing to it on each update, so the motion
 * can't drift.
 */
#include "game/presentation/WingFlutter.h"

#include "engine/core/Time.h"

#include <cmath>

namespace kv::game {

void WingFlutter::Describe(Fields<WingFlutter>& f) {
    f.Field("flutterSpeed", &WingFlutter::flutterSpeed);
    f.Field("flutterAngle", &WingFlutter::flutterAngle);
    f.State("initialRotation", &WingFlutter::initialRotation);
}

void WingFlutter::Start() { initialRotation = GetTransform().LocalRotation(); }

void WingFlutter::Update() {
    // At a flutterSpeed of 1 a full swing takes about 6.28 seconds.
    float angle = flutterAngle * std::sin(static_cast<float>(Time::GameTime()) * flutterSpeed);
    GetTransform().SetLocalRotation(initialRotation * AngleAxis(angle, kForward));
}

}  // namespace kv::game
