// Image: a sprite (or plain colour when there is none) stretched over the element's rectangle.
// Sliced images keep the sprite's borders unstretched; filled images show only the part given by
// fillAmount (0..1, always clamped), growing from the left or right (horizontal) or from the
// bottom or top (vertical).
#pragma once

#include "engine/ui/Graphic.h"

namespace kv {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    Sprite* sprite = nullptr;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0: left (horizontal) or bottom (vertical); 1: right or top
    bool preserveAspect = false;

    static void Describe(Fields<Image>& f);

    float FillAmount() const { return Clamp01(fillAmount_); }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

    void Draw(Draw2D& draw, const RectLayout& layout, float groupAlpha) const override;

private:
    float fillAmount_ = 1;
};

}  // namespace kv
