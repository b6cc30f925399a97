/*
 * Pointer events only choose targets for scale and opacity; Update moves the displayed values
 * towards them a fraction at a time. Each step starts from the value now shown, so a target
 * changed midway turns the motion round without a jump. Awake and ResetToNormal write the values
 * directly instead.
 */
#include "game/presentation/ButtonScaleAndFadeEffect.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace kv::game {

void ButtonScaleAndFadeEffect::Describe(Fields<ButtonScaleAndFadeEffect>& f) {
    f.Field("normalScale", &ButtonScaleAndFadeEffect::normalScale);
    f.Field("highlightedScale", &ButtonScaleAndFadeEffect::highlightedScale);
    f.Field("scaleSpeed", &ButtonScaleAndFadeEffect::scaleSpeed);
    f.Field("normalAlpha", &ButtonScaleAndFadeEffect::normalAlpha);
    f.Field("highlightedAlpha", &ButtonScaleAndFadeEffect::highlightedAlpha);
    f.Field("alphaSpeed", &ButtonScaleAndFadeEffect::alphaSpeed);
    f.Operation("ResetToNormal", &ButtonScaleAndFadeEffect::ResetToNormal);
    f.State("targetScale", &ButtonScaleAndFadeEffect::targetScale);
    f.State("targetAlpha", &ButtonScaleAndFadeEffect::targetAlpha);
    f.State("rectTransform", &ButtonScaleAndFadeEffect::rectTransform);
    f.State("buttonImage", &ButtonScaleAndFadeEffect::buttonImage);
}

void ButtonScaleAndFadeEffect::SetImageAlpha(float alpha) {
    if (Image* image = buttonImage.Get()) image->color.a = alpha;
}

void ButtonScaleAndFadeEffect::Awake() {
    rectTransform = GetComponent<RectTransform>();
    buttonImage = GetComponent<Image>();
    GetTransform().SetLocalScale(normalScale);
    targetScale = normalScale;
    // Field values are on the 0 to 255 scale and the image takes 0 to 1, so the default 235
    // becomes about 0.92.
    targetAlpha = normalAlpha / 255.0f;
    SetImageAlpha(targetAlpha);
}

void ButtonScaleAndFadeEffect::Update() {
    float dt = Time::UnscaledDeltaTime();
    // The share of the remaining distance covered this frame: at speed 10 a 0.02 s frame covers
    // 0.2 of it. The clamp makes a long frame, say 0.25 s giving 2.5, land on the target instead
    // of overshooting.
    float k = Clamp01(dt * scaleSpeed);
    Vec3 scale = GetTransform().LocalScale();
    GetTransform().SetLocalScale(scale + (targetScale - scale) * k);
    if (Image* image = buttonImage.Get()) {
        float kAlpha = Clamp01(dt * alphaSpeed);
        image->color.a += (targetAlpha - image->color.a) * kAlpha;
    }
}

void ButtonScaleAndFadeEffect::Highlight() {
    targetScale = highlightedScale;
    targetAlpha = highlightedAlpha / 255.0f;
}

void ButtonScaleAndFadeEffect::OnPointerEnter(PointerEventData&) { Highlight(); }
void ButtonScaleAndFadeEffect::OnPointerDown(PointerEventData&) { Highlight(); }
// Releasing the press keeps the highlight; it is the pointer leaving that eases the button back.
void ButtonScaleAndFadeEffect::OnPointerUp(PointerEventData&) { Highlight(); }

void ButtonScaleAndFadeEffect::OnPointerExit(PointerEventData&) {
    targetScale = normalScale;
    targetAlpha = normalAlpha / 255.0f;
}

// The targets are reset along with the values, otherwise the next Update would start easing back
// towards the highlight.
void ButtonScaleAndFadeEffect::ResetToNormal() {
    targetScale = normalScale;
    targetAlpha = normalAlpha / 255.0f;
    GetTransform().SetLocalScale(targetScale);
    SetImageAlpha(targetAlpha);
}

}  // namespace kv::game
