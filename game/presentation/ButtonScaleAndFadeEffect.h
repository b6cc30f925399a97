// A button that grows and brightens while hovered or pressed and eases back when the pointer
// leaves. Runs on unscaled time, so it keeps working in the pause menu.
//
// Scale is the object's local scale; opacity is its image's alpha (no image: scale only). Opacity
// fields are on a 0 to 255 scale. Targets persist while the object is inactive, so a button hidden
// while highlighted comes back highlighted unless ResetToNormal is called (the pause menu does).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Image;
class RectTransform;
}  // namespace kv

namespace kv::game {

class ButtonScaleAndFadeEffect : public Component {
public:
    // ----- Scale
    Vec3 normalScale{1, 1, 1};
    Vec3 highlightedScale{1.1f, 1.1f, 1.0f};
    float scaleSpeed = 10;  // approach rate, per unscaled second
    // ----- Opacity, 0 to 255
    float normalAlpha = 235;
    float highlightedAlpha = 255;
    float alphaSpeed = 10;  // approach rate, per unscaled second

    static void Describe(Fields<ButtonScaleAndFadeEffect>& f);

    void Awake() override;
    void Update() override;
    bool HandlesPointerEvents() const override { return true; }
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

    // Targets back to normal, and scale and opacity snapped to them at once.
    void ResetToNormal();

private:
    void Highlight();
    void SetImageAlpha(float alpha);

    Vec3 targetScale{1};    // scale being approached
    float targetAlpha = 1;  // opacity being approached, 0 to 1
    Ref<RectTransform> rectTransform;
    Ref<Image> buttonImage;  // may be absent
};

}  // namespace kv::game
