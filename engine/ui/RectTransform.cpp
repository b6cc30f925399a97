/*
 * Answers questions about an element's size, corners and local points by asking ComputeLayout
 * afresh on each call, so nothing cached here can go stale.
 */
#include "engine/ui/RectTransform.h"

namespace kv {

void RectTransform::Describe(Fields<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin);
    f.Field("anchorMax", &RectTransform::anchorMax);
    f.Field("pivot", &RectTransform::pivot);
    f.Field("anchoredPosition", &RectTransform::anchoredPosition);
    f.Field("sizeDelta", &RectTransform::sizeDelta);
}

Vec2 RectTransform::ParentSize() const {
    RectLayout parent;
    const SceneObject* p = Object().Parent();
    // Without a laid-out parent the anchors contribute nothing, and Size() comes down to
    // sizeDelta.
    if (p && ComputeLayout(*p, parent)) return parent.size;
    return Vec2{0};
}

Vec2 RectTransform::Size() const { return ParentSize() * (anchorMax - anchorMin) + sizeDelta; }

// The inverse of Size(): with a parent 800 wide and anchors 0.25 to 0.75 the anchors give 400, so
// a width of 300 stores a sizeDelta of -100.
void RectTransform::SetSize(Vec2 size) { sizeDelta = size - ParentSize() * (anchorMax - anchorMin); }

bool RectTransform::GetLayout(RectLayout& out) const { return ComputeLayout(Object(), out); }

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    RectLayout layout;
    if (!GetLayout(layout)) return {};
    return layout.ScreenCorners();
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    RectLayout layout;
    return GetLayout(layout) && layout.ToLocal(screen, local);
}

}  // namespace kv
