// The options panel's mouse-sensitivity slider (0 to 2): edits the player controller's
// mouseSensitivity, used from the next frame on. Takes the controller's value when the menu first
// opens (Start). Lives only as long as the main scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Slider;
}

namespace kv::game {

class SimpleFirstPersonController;

class MouseSensitivityManager : public Component {
  public:
    Ref<Slider> sensitivitySlider;
    Ref<SimpleFirstPersonController> playerController;

    static void Describe(Fields<MouseSensitivityManager>& f);

    void Start() override;

    void UpdateSensitivity(float value);
};

}  // namespace kv::game
