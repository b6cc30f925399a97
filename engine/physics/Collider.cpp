/*
 * Ties a collider's life to the shared physics world: enabling asks for a slot, disabling gives it
 * back, and destruction settles the open trigger pairs. In between, shape_ holds the last world
 * shape built, which debug drawing reads, so a moved transform does not show until the pose is
 * read again.
 */
#include "engine/physics/Collider.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdio>

namespace kv {
namespace {

std::string Metres(const Vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
    return text;
}

}  // namespace

void Collider::Describe(Fields<Collider>& f) {
    f.Field("isTrigger", &Collider::isTrigger);
    f.Field("center", &Collider::center);
}

physics::Pose Collider::PoseOf(const Transform& t) {
    // The transform caches its world values: a collider that did not move costs three reads.
    return physics::Pose{t.Position(), t.Rotation(), t.LossyScale()};
}

// A registered collider goes through the world because its bounds and grid cells must follow the
// shape. Without a slot it has neither, so rebuilding shape_ is enough.
void Collider::SyncTransform() {
    if (IsRegistered()) physics::PhysicsWorld::Get().Refresh(*this);
    else shape_ = BuildShape(PoseOf(GetTransform()));
}

void Collider::OnEnable() { physics::PhysicsWorld::Get().Add(*this); }

void Collider::OnDisable() { physics::PhysicsWorld::Get().Remove(*this); }

// Forget drops trigger pairs but leaves the slot alone, so Remove must have run before the
// collider's memory goes, or the slot would keep a dangling pointer.
void Collider::OnDestroy() { physics::PhysicsWorld::Get().Forget(*this); }

}  // namespace kv

namespace kv {

void Collider::DrawDebugGeometry() const {
    // The body that carries the view would only cross the picture.
    for (const SceneObject* o = SceneObject::FindWithTag("MainCamera"); o; o = o->Parent())
        if (o == &Object()) return;
    const physics::Shape& w = shape_;
    DebugShape shape;
    shape.kind = IsController() ? "body" : isTrigger ? "trigger" : "collider";
    shape.object = Object().Path();
    shape.color = IsController() ? Color{0.3f, 0.6f, 1, 1}
                  : isTrigger    ? Color{1, 0.85f, 0.1f, 1}
                                 : Color{0.2f, 1, 0.3f, 1};
    if (w.IsBox()) {
        shape.Box(w.center, {w.axis[0], w.axis[1], w.axis[2]}, w.half);
        shape.summary = "box " + Metres(w.half * 2.0f) + " at " + Metres(w.center);
    } else {
        shape.Capsule(w.a, w.b, w.radius);
        char radius[32];
        std::snprintf(radius, sizeof radius, "%.2f", double(w.radius));
        // Exact equality: a capsule whose segment has shrunk to a point is also listed as a
        // sphere.
        shape.summary =
            (w.a == w.b ? "sphere r " + std::string(radius) + " at " + Metres(w.a)
                        : "capsule r " + std::string(radius) + " from " + Metres(w.a) + " to " + Metres(w.b));
    }
    DebugDraw::Add(std::move(shape));
}

}  // namespace kv
