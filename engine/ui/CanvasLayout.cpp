/*
 * Builds the matrix that takes an object's local units to screen pixels. ComputeLayout recurses up
 * to the root canvas, where Root sets scale and origin, and Child then applies one level at a time
 * on the way back down. Nothing is cached, so each call reflects the current transforms. Hit tests
 * go the other way, through the inverse matrix.
 */
#include "engine/ui/CanvasLayout.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace kv {
namespace {

glm::mat3 Translation(Vec2 t) {
    glm::mat3 m(1.0f);
    // glm matrices are indexed by column, so this is the translation column.
    m[2] = glm::vec3(t, 1);
    return m;
}

glm::mat3 RotationScale(float degrees, Vec2 scale) {
    float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
    return m;
}

}  // namespace

CanvasScaling ComputeCanvasScaling(Vec2 screenPixels) {
    CanvasScaling s;
    // Written as a negated comparison so that NaN also falls back to the defaults.
    if (!(screenPixels.x > 0) || !(screenPixels.y > 0)) return s;
    s.scale = screenPixels.y / kReferenceHeight;
    // A 1280x720 screen has scale 720 / 1080 = 0.667, giving a canvas 1920 units wide.
    s.size = Vec2{screenPixels.x / s.scale, kReferenceHeight};
    return s;
}

Vec2 CurrentScreenSize() {
    if (Runtime::HasCurrent())
        if (Platform* p = Runtime::Current().GetPlatform()) return p->ScreenSize();
    return Vec2{kReferenceWidth, kReferenceHeight};
}

Vec2 RectLayout::ToScreen(Vec2 local) const { return Vec2(localToScreen * glm::vec3(local, 1)); }

bool RectLayout::ToLocal(Vec2 screen, Vec2& local) const {
    float det = glm::determinant(localToScreen);
    if (!(std::fabs(det) > 1e-12f)) return false;
    local = Vec2(glm::inverse(localToScreen) * glm::vec3(screen, 1));
    return true;
}

bool RectLayout::Contains(Vec2 screen) const {
    Vec2 local;
    if (!ToLocal(screen, local)) return false;
    // Compared in local space, so a turned element is tested by its real outline; the edges count
    // as inside.
    return local.x >= min.x && local.y >= min.y && local.x <= min.x + size.x && local.y <= min.y + size.y;
}

std::array<Vec2, 4> RectLayout::ScreenCorners() const {
    return {ToScreen(min), ToScreen({min.x, min.y + size.y}), ToScreen(min + size), ToScreen({min.x + size.x, min.y})};
}

RectLayout RectLayout::Root(Vec2 screenPixels) {
    CanvasScaling s = ComputeCanvasScaling(screenPixels);
    RectLayout r;
    // Origin at the screen centre, like a root canvas with its pivot in the middle.
    r.localToScreen = glm::mat3(1.0f);
    r.localToScreen[0][0] = s.scale;
    r.localToScreen[1][1] = s.scale;
    // Half the screen in pixels: (640, 360) for 1280x720.
    r.localToScreen[2] = glm::vec3(s.size * (0.5f * s.scale), 1);
    r.min = -s.size * 0.5f;
    r.size = s.size;
    return r;
}

RectLayout RectLayout::Child(const RectLayout& parent, const SceneObject& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) return parent;
    Vec2 anchorSpan = rt->anchorMax - rt->anchorMin;
    // The pivot picks a point between the anchors. With anchors 0 and 1, pivot 0.5 and a parent
    // 1920 wide, the pivot sits at the parent's middle, and a sizeDelta of -100 gives a width of
    // 1820.
    Vec2 anchorPoint = rt->anchorMin + anchorSpan * rt->pivot;
    Vec2 pivotPosition = parent.min + parent.size * anchorPoint + rt->anchoredPosition;
    RectLayout r;
    r.size = parent.size * anchorSpan + rt->sizeDelta;
    r.min = -rt->pivot * r.size;
    const Transform& t = child.GetTransform();
    Vec3 scale = t.LocalScale();
    // Applied right to left: scale and turn about the pivot, move the pivot into place in the
    // parent, then map the parent to the screen.
    r.localToScreen =
        parent.localToScreen * Translation(pivotPosition) * RotationScale(ZAngle(t.LocalRotation()), Vec2(scale));
    return r;
}

bool ComputeLayout(const SceneObject& object, RectLayout& out, Vec2 screenPixels) {
    const SceneObject* parent = object.Parent();
    // A nested canvas fails this test and is placed like any other child.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        out = RectLayout::Root(screenPixels);
        return true;
    }
    if (!parent) return false;
    RectLayout parentLayout;
    if (!ComputeLayout(*parent, parentLayout, screenPixels)) return false;
    out = RectLayout::Child(parentLayout, object);
    return true;
}

bool ComputeLayout(const SceneObject& object, RectLayout& out) {
    return ComputeLayout(object, out, CurrentScreenSize());
}

float ZAngle(const Quat& rotation) {
    Vec3 x = rotation * kRight;
    if (std::fabs(x.x) < 1e-9f && std::fabs(x.y) < 1e-9f) return 0;
    return std::atan2(x.y, x.x) * kRad2Deg;
}

}  // namespace kv
