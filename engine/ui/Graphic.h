// Graphic: the base of everything the canvas draws and the pointer can hit (Image, RawImage,
// Text). The drawn colour is color × tint × the opacity of the enclosing groups; `tint` belongs to
// the selectable (button, slider) that uses this graphic for its hover and press look, so game
// code changing `color` and a button's transition never fight. A graphic takes the pointer when it
// is enabled, on an active object, raycastTarget is set and no enclosing group stops raycasts;
// its alpha plays no part (an invisible full-screen image still swallows clicks).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/CanvasLayout.h"

namespace kv {

class Draw2D;
class Texture;

class Graphic : public Component {
public:
    Color color{1};
    bool raycastTarget = true;
    Color tint{1};  // run-time only, set by Selectable transitions

    static void Describe(Fields<Graphic>& f);

    void SetAlpha(float alpha) { color.a = alpha; }
    // True if the pointer at `screen` falls on this graphic (rectangle test; no alpha test).
    virtual bool HitTest(const RectLayout& layout, Vec2 screen) const { return layout.Contains(screen); }
    // Records this graphic's quads. `groupAlpha` is the product of the enclosing groups' alpha.
    virtual void Draw(Draw2D& draw, const RectLayout& layout, float groupAlpha) const = 0;

protected:
    Color DrawColor(float groupAlpha) const;
};

// Records one quad given by a local-space rectangle; uv (0, 0) is the texture's bottom-left.
void AddLocalQuad(Draw2D& draw, const RectLayout& layout, const Texture* texture, Vec2 localMin, Vec2 localMax,
                  Vec2 uvMin, Vec2 uvMax, Color color);

}  // namespace kv
