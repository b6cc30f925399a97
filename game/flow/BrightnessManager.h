// The options panel's brightness slider, beside the two of the pause menu: the renderer's gamma on
// the 3D scene (RenderSystem::SetBrightness), applied at once and kept for the rest of the run,
// like a display's own setting (the return to the title leaves it as the player set it; nothing
// stores it). `referenceMark` is a near-black mark on a black square, drawn through the same
// curve as the scene: the player raises the brightness until it is barely visible.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Image;
class Slider;
}  // namespace kv

namespace kv::game {

class BrightnessManager : public Component {
  public:
    Ref<Slider> brightnessSlider;
    Ref<Image> referenceMark;
    float markLevel = 0.02f;  // the mark's colour before the curve, 0..1 (a scene's near-black)

    static void Describe(Fields<BrightnessManager>& f);

    void Start() override;

    void UpdateBrightness(float value);
};

}  // namespace kv::game
