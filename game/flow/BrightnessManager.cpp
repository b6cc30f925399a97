/*
 * Ties a slider to the renderer's brightness: Start puts the current brightness into the slider,
 * and each change goes to the renderer and recolours the reference mark.
 */
#include "game/flow/BrightnessManager.h"

#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace kv::game {

void BrightnessManager::Describe(Fields<BrightnessManager>& f) {
    f.Field("brightnessSlider", &BrightnessManager::brightnessSlider);
    f.Field("referenceMark", &BrightnessManager::referenceMark);
    f.Field("markLevel", &BrightnessManager::markLevel);
    f.Operation("UpdateBrightness", &BrightnessManager::UpdateBrightness);
}

void BrightnessManager::Start() {
    Slider* slider = brightnessSlider.Get();
    if (!slider) return;
    slider->onValueChanged.AddListener([this](float value) { UpdateBrightness(value); });
    slider->SetValue(RenderSystem::Brightness());
    // The direct call colours the mark at the start without relying on SetValue to report a
    // change.
    UpdateBrightness(slider->Value());
}

void BrightnessManager::UpdateBrightness(float value) {
    RenderSystem::SetBrightness(value);
    if (Image* mark = referenceMark.Get()) {
        // Read after SetBrightness, so the mark follows the new curve.
        float level = RenderSystem::ApplyBrightness(markLevel);
        mark->color = Color{level, level, level, 1};
    }
}

}  // namespace kv::game
