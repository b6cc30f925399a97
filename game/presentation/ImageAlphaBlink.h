// A pulsing image: every frame its opacity follows a cosine of the game clock between 0 and 1,
// with period 2π / blinkSpeed seconds, fully opaque at game time 0. The colour is the image's own
// at Start. Without an image it logs one warning and switches itself off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Image;
}

namespace kv::game {

class ImageAlphaBlink : public Component {
public:
    Ref<Image> targetImage;  // the image that pulses
    float blinkSpeed = 2;    // radians per second of game time

    static void Describe(Fields<ImageAlphaBlink>& f);

    void Start() override;
    void Update() override;

private:
    Color originalColor{1};  // the image's colour at Start, alpha forced to 1
};

}  // namespace kv::game
