/*
 * Swaps the crosshair's sprite and scale when the interact flag changes. The flag starts false, so
 * a first call with false changes nothing and the image shows whatever look the scene gave it.
 */
#include "game/player/CrosshairController.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace kv::game {

void CrosshairController::Describe(Fields<CrosshairController>& f) {
    f.Field("crosshairImage", &CrosshairController::crosshairImage);
    f.Field("defaultSprite", &CrosshairController::defaultSprite);
    f.Field("interactSprite", &CrosshairController::interactSprite);
    f.Field("defaultScale", &CrosshairController::defaultScale);
    f.Field("interactScale", &CrosshairController::interactScale);
    f.State("isInteractState", &CrosshairController::isInteractState);
}

void CrosshairController::SetInteractState(bool isActive) {
    if (isActive == isInteractState) return;
    // Stored before the image check, so IsInteractState answers correctly even without an image.
    isInteractState = isActive;
    Image* image = crosshairImage.Get();
    if (!image) return;
    image->sprite = isActive ? interactSprite : defaultSprite;
    image->GetTransform().SetLocalScale(isActive ? interactScale : defaultScale);
}

}  // namespace kv::game
