/*
 * Links a slider to the player controller's mouseSensitivity: Start subscribes and copies the
 * current value into the slider, and UpdateSensitivity writes later changes back.
 */
#include "game/flow/MouseSensitivityManager.h"

#include "engine/ui/Slider.h"
#include "game/player/SimpleFirstPersonController.h"

namespace kv::game {

void MouseSensitivityManager::Describe(Fields<MouseSensitivityManager>& f) {
    f.Field("sensitivitySlider", &MouseSensitivityManager::sensitivitySlider);
    f.Field("playerController", &MouseSensitivityManager::playerController);
    f.Operation("UpdateSensitivity", &MouseSensitivityManager::UpdateSensitivity);
}

void MouseSensitivityManager::Start() {
    Slider* slider = sensitivitySlider.Get();
    if (!slider) return;
    // The listener captures this, so the slider must not fire after this component is gone.
    slider->onValueChanged.AddListener([this](float value) { UpdateSensitivity(value); });
    if (SimpleFirstPersonController* player = playerController.Get())
        slider->SetValue(player->mouseSensitivity);
}

// The controller is looked up on every change; when it is gone the value is dropped.
void MouseSensitivityManager::UpdateSensitivity(float value) {
    if (SimpleFirstPersonController* player = playerController.Get()) player->mouseSensitivity = value;
}

}  // namespace kv::game
