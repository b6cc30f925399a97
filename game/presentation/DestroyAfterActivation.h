// Destroys its own object `delay` seconds (scaled) after the object first becomes active.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class DestroyAfterActivation : public Component {
public:
    float delay = 10;  // seconds of scaled time

    static void Describe(Fields<DestroyAfterActivation>& f);

    void OnEnable() override;
    // The scheduled call; also callable from scene data.
    void DestroyObject();

private:
    bool hasScheduledDestroy = false;
};

}  // namespace kv::game
