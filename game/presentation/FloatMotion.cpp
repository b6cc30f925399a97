#include "game/presentation/FloatMotion.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace kv::game {

void FloatMotion::Describe(Fields<FloatMotion>& f) {
    f.Field("floatSpeed", &FloatMotion::floatSpeed);
    f.Field("floatAmplitude", &FloatMotion::floatAmplitude);
    f.State("startPosition", &FloatMotion::startPosition);
}

// An interface element is placed by its rectangle, not by its transform's position: there the
// local position is the anchored position.
void FloatMotion::Start() {
    if (auto* rect = GetComponent<RectTransform>()) startPosition = Vec3{rect->anchoredPosition, 0};
    else startPosition = GetTransform().LocalPosition();
}

void FloatMotion::Update() {
    float y = floatAmplitude * std::sin(static_cast<float>(Time::GameTime()) * floatSpeed);
    Vec3 position = startPosition + Vec3{0, y, 0};
    if (auto* rect = GetComponent<RectTransform>()) rect->anchoredPosition = Vec2{position};
    else GetTransform().SetLocalPosition(position);
}

}  // namespace kv::game
