#include "game/presentation/FloatMotion.h"

#include "engine/core/Time.h"

#include <cmath>

namespace kv::game {

void FloatMotion::Describe(Fields<FloatMotion>& f) {
    f.Field("floatSpeed", &FloatMotion::floatSpeed);
    f.Field("floatAmplitude", &FloatMotion::floatAmplitude);
    f.State("startPosition", &FloatMotion::startPosition);
}

void FloatMotion::Start() { startPosition = GetTransform().LocalPosition(); }

void FloatMotion::Update() {
    float y = floatAmplitude * std::sin(static_cast<float>(Time::GameTime()) * floatSpeed);
    GetTransform().SetLocalPosition(startPosition + Vec3{0, y, 0});
}

}  // namespace kv::game
