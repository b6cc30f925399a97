// RectTransform: an interface element's rectangle inside its parent's.
//
// The anchors pick a sub-rectangle of the parent (0..1 per axis; equal anchors make a point). The
// element's size is that sub-rectangle's size plus sizeDelta, and its pivot (0..1 of its own
// rectangle) sits at anchoredPosition from the anchor point interpolated by the pivot. Scale and
// rotation about the viewer axis come from the object's own Transform (local scale, local
// rotation), applied about the pivot. Units are canvas reference units (see CanvasLayout.h).
// The Transform's position is not used for interface elements.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/CanvasLayout.h"

#include <array>

namespace kv {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100, 100};

    static void Describe(Fields<RectTransform>& f);

    // The laid-out rectangle's size (width, height) in reference units; sizeDelta when the element
    // is not under a canvas.
    Vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Sets the size keeping the anchors: sizeDelta absorbs what the anchors do not give.
    void SetSize(Vec2 size);
    void SetWidth(float width) { SetSize({width, Size().y}); }
    void SetHeight(float height) { SetSize({Size().x, height}); }

    // False when the element is not under a canvas.
    bool GetLayout(RectLayout& out) const;
    // Screen-pixel corners: bottom-left, top-left, top-right, bottom-right (all zero if not laid out).
    std::array<Vec2, 4> ScreenCorners() const;
    // A screen point in this element's local space (origin at the pivot). False when not laid out
    // or scaled to nothing.
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;

    // The size of the parent rectangle this element is placed in (reference units).
    Vec2 ParentSize() const;
};

}  // namespace kv
