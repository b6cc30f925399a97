/*
 * Moves scene objects over several frames. The routines capture the start pose once and compute
 * each step from it, so errors do not pile up, and they look the object up again after each wait.
 * EaseTowards instead keeps no state and works from the current rotation.
 */
#include "game/world/Motions.h"

#include "engine/core/Time.h"
#include "game/world/Blend.h"

#include <algorithm>
#include <cmath>

namespace kv::game {

Quat YawedEuler(const Quat& rotation, float angleY, bool add) {
    Vec3 e = ToEuler(rotation);
    // With a Y angle of 30 and angleY 90, adding gives 120 and replacing gives 90.
    return Euler(e.x, add ? e.y + angleY : angleY, e.z);
}

Routine Rattle(ObjectRef target, bool& busy) {
    if (!target) co_return;
    busy = true;
    const Quat r0 = target->GetTransform().Rotation();
    float elapsed = 0;
    do {
        SceneObject* object = target.Get();
        if (!object) {
            // Cleared on this early exit too, or the caller's flag would stay set.
            busy = false;
            co_return;
        }
        // sin of radians: about 8 cycles a second.
        object->GetTransform().SetRotation(r0 * AngleAxis(std::sin(elapsed * 50) * 0.5f, kUp));
        elapsed += Time::DeltaTime();
        co_await NextFrame();
    } while (elapsed < 0.5f);
    if (SceneObject* object = target.Get()) object->GetTransform().SetRotation(r0);
    busy = false;
}

Routine TimedSwing(ObjectRef target, float angleY, float speed) {
    if (!target) co_return;
    const Quat r0 = target->GetTransform().Rotation();
    const Quat r1 = YawedEuler(r0, angleY);
    float t = 0;
    do {
        SceneObject* object = target.Get();
        if (!object) co_return;
        // Speed must be positive, or t never reaches 1. At speed 2 with 0.3 s frames t goes 0.6,
        // 1.2; the cap turns the last into exactly r1.
        t += Time::DeltaTime() * speed;
        object->GetTransform().SetRotation(Slerp(r0, r1, std::min(t, 1.0f)));
        co_await NextFrame();
    } while (t < 1);
}

void EaseTowards(Transform& target, const Quat& goal, float speed) {
    // A 0.02 s frame at speed 2 covers 4% of the remaining turn.
    target.SetRotation(Slerp(target.Rotation(), goal, std::min(Time::DeltaTime() * speed, 1.0f)));
}

Routine Slide(ObjectRef target, float distanceX, float duration) {
    if (!target) co_return;
    const Vec3 start = target->GetTransform().Position();
    const Vec3 end = start + Vec3{distanceX, 0, 0};
    co_await Blend(duration, [target, start, end](float f) {
        SceneObject* object = target.Get();
        if (!object) return false;
        object->GetTransform().SetPosition(Lerp(start, end, f));
        return true;
    });
    if (SceneObject* object = target.Get()) object->GetTransform().SetPosition(end);
}

}  // namespace kv::game
