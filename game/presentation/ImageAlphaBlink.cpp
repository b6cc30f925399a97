/*
 * Keeps an image's start colour and rewrites the image from it every frame, changing only alpha.
 * Start must run first to capture that colour, so later outside colour changes are overwritten.
 */
#include "game/presentation/ImageAlphaBlink.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace kv::game {

void ImageAlphaBlink::Describe(Fields<ImageAlphaBlink>& f) {
    f.Field("targetImage", &ImageAlphaBlink::targetImage);
    f.Field("blinkSpeed", &ImageAlphaBlink::blinkSpeed);
    f.State("originalColor", &ImageAlphaBlink::originalColor);
}

void ImageAlphaBlink::Start() {
    if (!targetImage) {
        Log::Warning("ImageAlphaBlink: targetImage가 할당되지 않았습니다.");
        SetEnabled(false);
        return;
    }
    originalColor = targetImage->color;
    originalColor.a = 1;
    targetImage->color = originalColor;
}

void ImageAlphaBlink::Update() {
    Image* image = targetImage.Get();
    if (!image) return;
    // The phase of a quarter turn makes the pulse start fully opaque.
    float phase = static_cast<float>(Time::GameTime()) * blinkSpeed + 1.5707964f;
    Color color = originalColor;
    // Maps the sine from [-1, 1] to [0, 1]: at speed 2, alpha is 1 at 0 s and 0 at about 1.57 s.
    color.a = (std::sin(phase) + 1) * 0.5f;
    image->color = color;
}

}  // namespace kv::game
