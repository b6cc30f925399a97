/*
 * Links a slider to the engine's master volume: Start subscribes and shows the current volume, and
 * UpdateVolume passes changes on.
 */
#include "game/flow/VolumeManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/ui/Slider.h"

namespace kv::game {

void VolumeManager::Describe(Fields<VolumeManager>& f) {
    f.Field("volumeSlider", &VolumeManager::volumeSlider);
    f.Operation("UpdateVolume", &VolumeManager::UpdateVolume);
}

void VolumeManager::Start() {
    Slider* slider = volumeSlider.Get();
    if (!slider) return;
    // The listener captures this, so the slider must not fire after this component is gone.
    slider->onValueChanged.AddListener([this](float value) { UpdateVolume(value); });
    slider->SetValue(AudioListener::Volume());
}

// Values above 1 go to the engine as they are.
void VolumeManager::UpdateVolume(float value) {
    AudioListener::SetVolume(value);
}

}  // namespace kv::game
