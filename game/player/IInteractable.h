// What the interaction ray uses: a component offering Interact() on an object whose collider sits
// on the interaction layer. What Interact does is each thing's own business.
#pragma once

namespace kv::game {

class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void Interact() = 0;
};

}  // namespace kv::game
