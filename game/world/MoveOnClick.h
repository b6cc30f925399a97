// A lever (the electric box) that slides another object moveDistanceX along world X over
// moveDuration seconds, once. Its prompt is hidden and disabled on every use.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class MoveOnClick : public Component, public IInteractable {
public:
    ObjectRef targetToMove;   // defaults to this object
    float moveDistanceX = 2;  // units along world X
    float moveDuration = 1;   // seconds
    AudioClip* moveSound = nullptr;

    static void Describe(Fields<MoveOnClick>& f);

    void Start() override;
    void Interact() override;
    bool IsMoved() const { return hasMoved; }

private:
    Ref<AudioSource> audioSource;
    bool hasMoved = false;
};

}  // namespace kv::game
