// The crosshair's two looks: the default one, and the larger interact one while a usable thing is
// aimed at. Switching is instant; asking for the look already on does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Image;
class Sprite;
}  // namespace kv

namespace kv::game {

class CrosshairController : public Component {
public:
    Ref<Image> crosshairImage;
    Sprite* defaultSprite = nullptr;
    Sprite* interactSprite = nullptr;
    Vec3 defaultScale{1, 1, 1};
    Vec3 interactScale{2, 2, 2};

    static void Describe(Fields<CrosshairController>& f);

    void SetInteractState(bool isActive);
    bool IsInteractState() const { return isInteractState; }

private:
    bool isInteractState = false;
};

}  // namespace kv::game
