// Shows a thing's prompt merely because the player looks at it (within 3 units, any layer but the
// ignore-raycast one), and keeps it suppressed once the look has left. It also offers Interact,
// which does nothing, so the interaction ray treats the thing as usable.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv::game {

class LookAtText;

class LookAtActivator : public Component, public IInteractable {
public:
    static constexpr float kLookDistance = 3;

    static void Describe(Fields<LookAtActivator>& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    void Interact() override {}

private:
    bool IsLookingAtMe() const;

    Ref<LookAtText> lookAt;
    bool wasLooking = false;
};

}  // namespace kv::game
