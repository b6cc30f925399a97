// Fades an image or a text label in from transparent, once, from Start: invisible at once, then
// after `delayBeforeFade` seconds its alpha rises linearly to 1 over `fadeDuration` (scaled time).
// Only the alpha changes; the colour is kept. No target: nothing happens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Graphic;
}

namespace kv::game {

class UIFadeInOnStart : public Component {
public:
    Ref<Graphic> targetGraphic;  // an image or a text label
    float delayBeforeFade = 0;   // seconds
    float fadeDuration = 1.5f;   // seconds

    static void Describe(Fields<UIFadeInOnStart>& f);

    void Start() override;

private:
    Routine FadeIn();
};

}  // namespace kv::game
