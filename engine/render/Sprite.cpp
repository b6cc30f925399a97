/*
 * Scales a sprite's pixel rectangle to 0..1 uvs: on a 200 x 100 texture, (50, 20, 100, 40) becomes
 * (0.25, 0.2, 0.5, 0.4).
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

namespace kv {

Rect Sprite::UvRect() const {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 || rect.width <= 0 || rect.height <= 0)
        return Rect{0, 0, 1, 1};
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    return Rect{rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace kv
