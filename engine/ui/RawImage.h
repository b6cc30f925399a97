// RawImage: a whole texture (or a sub-rectangle of it) stretched over the element's rectangle.
// The video player's output goes through one.
#pragma once

#include "engine/ui/Graphic.h"

namespace kv {

class RawImage : public Graphic {
public:
    Texture* texture = nullptr;
    Vec4 uvRect{0, 0, 1, 1};  // x, y, width, height in 0..1 of the texture

    static void Describe(Fields<RawImage>& f);

    void Draw(Draw2D& draw, const RectLayout& layout, float groupAlpha) const override;
};

}  // namespace kv
