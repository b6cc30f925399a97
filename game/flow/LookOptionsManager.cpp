/*
 * Ties two settings' widgets to the player's camera and controller, which hold the actual values;
 * this component keeps no copy. Start fills the slider from the camera, and slider changes flow
 * back through UpdateFieldOfView. ToggleInvertLook flips the controller's flag, and ShowInvertLook
 * rebuilds the label from it. A missing reference skips its own part and leaves the rest working.
 */
#include "game/flow/LookOptionsManager.h"

#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/SimpleFirstPersonController.h"

#include <cmath>

namespace kv::game {

void LookOptionsManager::Describe(Fields<LookOptionsManager>& f) {
    f.Field("fieldOfViewSlider", &LookOptionsManager::fieldOfViewSlider);
    f.Field("fieldOfViewLabel", &LookOptionsManager::fieldOfViewLabel);
    f.Field("playerCamera", &LookOptionsManager::playerCamera);
    f.Field("invertLookLabel", &LookOptionsManager::invertLookLabel);
    f.Field("playerController", &LookOptionsManager::playerController);
    f.Operation("UpdateFieldOfView", &LookOptionsManager::UpdateFieldOfView);
    f.Operation("ToggleInvertLook", &LookOptionsManager::ToggleInvertLook);
}

void LookOptionsManager::Start() {
    if (Slider* slider = fieldOfViewSlider.Get()) {
        slider->onValueChanged.AddListener([this](float value) { UpdateFieldOfView(value); });
        if (Camera* camera = playerCamera.Get()) slider->SetValue(camera->fieldOfView);
        // Called directly so the label is filled even if SetValue raised no change. It reads the
        // slider back, so the camera ends up with the value the slider really holds.
        UpdateFieldOfView(slider->Value());
    }
    ShowInvertLook();
}

void LookOptionsManager::UpdateFieldOfView(float degrees) {
    if (Camera* camera = playerCamera.Get()) camera->fieldOfView = degrees;
    // The rounding is for the label: 59.6 reads as 60 while the camera keeps 59.6.
    if (Text* label = fieldOfViewLabel.Get())
        label->SetText("Field of View: " + std::to_string(static_cast<int>(std::lround(degrees))));
}

void LookOptionsManager::ToggleInvertLook() {
    if (SimpleFirstPersonController* player = playerController.Get())
        player->invertLook = !player->invertLook;
    ShowInvertLook();
}

void LookOptionsManager::ShowInvertLook() {
    SimpleFirstPersonController* player = playerController.Get();
    // With no controller the label reads Off.
    if (Text* label = invertLookLabel.Get())
        label->SetText(std::string("Invert Look: ") + (player && player->invertLook ? "On" : "Off"));
}

}  // namespace kv::game
