/*
 * Each frame turns the mouse position into a world point through the camera and aims the object at
 * it.
 */
#include "game/presentation/MouseFollowLight.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace kv::game {

void MouseFollowLight::Describe(Fields<MouseFollowLight>& f) {
    f.Field("cam", &MouseFollowLight::cam);
    f.Field("distanceFromCamera", &MouseFollowLight::distanceFromCamera);
}

void MouseFollowLight::Update() {
    // Retried every frame while empty, so a main camera that appears later is still picked up.
    if (!cam) cam = Camera::Main();
    Camera* camera = cam.Get();
    if (!camera) return;
    Vec2 mouse = Input::MousePosition();
    Vec3 point = camera->ScreenToWorldPoint({mouse.x, mouse.y, distanceFromCamera});
    GetTransform().LookAt(point, kUp);
}

}  // namespace kv::game
