// Camera: a perspective view from its object's transform (looking along the object's forward,
// +z). The screen is the platform's drawable: pixels from the bottom-left corner.
//
// Camera::Main() is the first active camera tagged "MainCamera", else the first active camera
// (in the order they were enabled). What the screen shows is the active camera with the greatest
// `depth`, the main camera winning ties.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"

#include <vector>

namespace kv {

struct CameraRay {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;  // world units
    float farClipPlane = 1000;
    float depth = 0;
    Color backgroundColor{0, 0, 0, 1};

    static void Describe(Fields<Camera>& f);

    static Camera* Main();
    // The camera the renderer draws with this frame (see above), or null.
    static Camera* Rendering();
    static const std::vector<Camera*>& AllEnabled();

    // Pixel size of the screen: the platform's drawable, 1920 x 1080 without a platform.
    static Vec2 ScreenSize();
    float Aspect() const;

    // World to view: GL's right-handed eye space (looking down -z).
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // (pixel x, pixel y, distance in front of the camera) -> world point.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // World point -> (pixel x, pixel y, distance in front of the camera; negative behind).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    CameraRay ScreenPointToRay(Vec2 pixels) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kv
