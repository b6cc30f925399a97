// The options panel's look settings, beside the pause menu's two sliders: the field of view (the
// player camera's vertical angle, on a slider around the scene's own 60 degrees) and an invert
// switch for vertical look (mouse and right stick alike). Both live on the main scene's player,
// as the mouse sensitivity does: applied at once, gone with the scene, stored nowhere. The slider
// and the switch's label take the player's values when the menu first opens (Start).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Camera;
class Slider;
class Text;
}  // namespace kv

namespace kv::game {

class SimpleFirstPersonController;

class LookOptionsManager : public Component {
  public:
    // ----- Field of view
    Ref<Slider> fieldOfViewSlider;  // degrees, vertical
    Ref<Text> fieldOfViewLabel;     // "Field of View: 60"
    Ref<Camera> playerCamera;
    // ----- Invert vertical look
    Ref<Text> invertLookLabel;  // "Invert Look: Off" / "Invert Look: On"
    Ref<SimpleFirstPersonController> playerController;

    static void Describe(Fields<LookOptionsManager>& f);

    void Start() override;

    void UpdateFieldOfView(float degrees);
    void ToggleInvertLook();

  private:
    void ShowInvertLook();
};

}  // namespace kv::game
