/*
 * Draws the development view's lines as thin quads in the overlay. Each active, enabled component
 * is first asked for its geometry, and then the collected shapes are walked. Pixel lines go
 * straight to the overlay, while world lines are projected through the main camera, cut at its
 * near plane and mapped to pixels. Without a main camera only the pixel lines are drawn.
 */
#include "engine/render/DebugView.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace kv {

void DrawDebugView(Draw2D& overlay) {
    Runtime::Current().ForEachObject([](SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        for (const auto& c : o.Components())
            if (c->IsActiveAndEnabled()) c->DrawDebugGeometry();
    });
    auto line = [&overlay](Vec2 a, Vec2 b, Color color) {
        Vec2 along = b - a;
        float length = glm::length(along);
        // A zero-length line has no direction, and the normal below would divide by zero.
        if (length <= 0) return;
        Vec2 n = Vec2{-along.y, along.x} / length * 0.75f;  // a line 1.5 pixels wide
        overlay.AddQuad(nullptr, {a - n, a + n, b + n, b - n}, Draw2D::kFullUv, color);
    };
    Camera* camera = Camera::Main();
    Vec2 screen = Camera::ScreenSize();
    Mat4 viewProjection = camera ? camera->ViewProjection() : Mat4{1};
    float nearW = camera ? camera->nearClipPlane : 0.01f;
    auto toPixels = [&](const glm::vec4& clip) {
        return Vec2{(clip.x / clip.w + 1) / 2 * screen.x, (clip.y / clip.w + 1) / 2 * screen.y};
    };
    for (const DebugShape& shape : DebugDraw::Shapes()) {
        for (const auto& [a, b] : shape.pixels) line(a, b, shape.color);
        if (!camera) continue;
        for (const auto& [a, b] : shape.lines) {
            // Clipped to the part in front of the near plane (w is the distance along the view).
            glm::vec4 ca = viewProjection * glm::vec4(a, 1), cb = viewProjection * glm::vec4(b, 1);
            if (ca.w < nearW && cb.w < nearW) continue;
            // The cut comes before toPixels divides by w. With nearW 0.3, ca.w -0.7 and cb.w 1.3,
            // the factor is 0.5 and ca.w becomes 0.3.
            if (ca.w < nearW) ca = glm::mix(ca, cb, (nearW - ca.w) / (cb.w - ca.w));
            if (cb.w < nearW) cb = glm::mix(cb, ca, (nearW - cb.w) / (ca.w - cb.w));
            line(toPixels(ca), toPixels(cb), shape.color);
        }
    }
}

}  // namespace kv
