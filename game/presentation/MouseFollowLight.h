// Points its object (a spot light) at the world point under the mouse, `distanceFromCamera` in
// front of the camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Camera;
}

namespace kv::game {

class MouseFollowLight : public Component {
public:
    Ref<Camera> cam;                // the scene's main camera when empty (taken once found)
    float distanceFromCamera = 10;  // world units

    static void Describe(Fields<MouseFollowLight>& f);

    void Update() override;
};

}  // namespace kv::game
