// The options panel's master-volume slider (0 to 2). Takes the engine's current master volume when
// the menu first opens (Start); every change is applied at once and not stored.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Slider;
}

namespace kv::game {

class VolumeManager : public Component {
  public:
    Ref<Slider> volumeSlider;

    static void Describe(Fields<VolumeManager>& f);

    void Start() override;

    void UpdateVolume(float value);
};

}  // namespace kv::game
