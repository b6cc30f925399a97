/*
 * Keeps the enabled cameras in one shared list, picks the main and the drawn one from it, and
 * converts between world space and pixels. OnEnable and OnDisable maintain the list, so its order
 * is the order of enabling. The matrices and the point conversions share the same field-of-view
 * clamp and screen size, which keeps picking in line with what is drawn.
 */
#include "engine/render/Camera.h"

#include "engine/core/InstanceList.h"
#include "engine/core/SceneObject.h"  // Runtime.h needs it complete
#include "engine/core/Runtime.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace kv {

void Camera::Describe(Fields<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView);
    f.Field("nearClipPlane", &Camera::nearClipPlane);
    f.Field("farClipPlane", &Camera::farClipPlane);
    f.Field("depth", &Camera::depth);
    f.Field("backgroundColor", &Camera::backgroundColor);
}

void Camera::OnEnable() { InstanceList<Camera>().push_back(this); }
void Camera::OnDisable() { std::erase(InstanceList<Camera>(), this); }
const std::vector<Camera*>& Camera::AllEnabled() { return InstanceList<Camera>(); }

Camera* Camera::Main() {
    for (Camera* c : InstanceList<Camera>())
        if (c->Object().CompareTag("MainCamera")) return c;
    return InstanceList<Camera>().empty() ? nullptr : InstanceList<Camera>().front();
}

// Starting from the main camera and replacing it only on a strictly greater depth is what lets it
// win ties. Null only when no camera is enabled.
Camera* Camera::Rendering() {
    Camera* main = Main();
    Camera* best = main;
    for (Camera* c : InstanceList<Camera>())
        if (!best || c->depth > best->depth) best = c;
    return best;
}

Vec2 Camera::ScreenSize() {
    if (Runtime::HasCurrent())
        if (Platform* p = Runtime::Current().GetPlatform()) {
            Vec2 s = p->ScreenSize();
            // A side below one pixel falls through to the default, so Aspect() never divides by
            // zero.
            if (s.x >= 1 && s.y >= 1) return s;
        }
    return Vec2{1920, 1080};
}

float Camera::Aspect() const {
    Vec2 s = ScreenSize();
    return s.x / s.y;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Only position and rotation go in; the object's scale does not affect the view.
    Mat4 cameraToWorld = glm::translate(Mat4{1}, t.Position()) * glm::mat4_cast(t.Rotation());
    // Our world is left-handed (+z forward); GL eye space looks down -z: flip z once, here.
    return glm::scale(Mat4{1}, Vec3{1, 1, -1}) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps the depth range from being empty: near 0.3 with far 0.1 gives far 0.301.
    float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), Aspect(), nearPlane, farPlane);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    Vec2 size = ScreenSize();
    float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) / 2);
    Vec2 ndc{2 * screen.x / size.x - 1, 2 * screen.y / size.y - 1};
    float d = screen.z;
    // The distance runs along the forward axis, not along the ray. With 1920 x 1080, 60 degrees
    // and d = 10, pixel (1920, 540) has ndc (1, 0) and local (10.26, 0, 10).
    Vec3 local{ndc.x * d * tanHalf * Aspect(), ndc.y * d * tanHalf, d};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec2 size = ScreenSize();
    float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) / 2);
    const Transform& t = GetTransform();
    Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    // A point in the camera's own plane has no projection; the screen centre at distance 0 stands
    // in and avoids dividing by zero.
    if (std::abs(local.z) < 1e-9f) return Vec3{size.x / 2, size.y / 2, 0};
    // Behind the camera the negative z mirrors both axes, so callers must check the returned z
    // before using the pixel.
    Vec2 ndc{local.x / (local.z * tanHalf * Aspect()), local.y / (local.z * tanHalf)};
    return Vec3{(ndc.x + 1) / 2 * size.x, (ndc.y + 1) / 2 * size.y, local.z};
}

CameraRay Camera::ScreenPointToRay(Vec2 pixels) const {
    Vec3 nearPoint = ScreenToWorldPoint(Vec3{pixels, nearClipPlane});
    Vec3 farPoint = ScreenToWorldPoint(Vec3{pixels, nearClipPlane + 1});
    return CameraRay{nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace kv
