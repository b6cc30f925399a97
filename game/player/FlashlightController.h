// The light on the player's camera: once the hand light is picked up, F (or a gamepad's Y)
// switches it on and off and the mouse wheel (or the pad's right bumper or trigger up, the left
// ones down, held) sets its brightness while it is on. Works while the player is blocked.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Light.h"
#include "game/player/IInteractable.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class FlashlightController : public Component, public IInteractable {
public:
    Ref<Light> flashlight;       // the light it switches
    bool hasFlashlight = false;  // set by InteractableFlashlight only
    // ----- Brightness (light intensity)
    float minIntensity = 3;
    float maxIntensity = 13;
    float intensityStep = 2;           // per unit of the "Mouse ScrollWheel" axis
    float padIntensityRate = 5;        // per second of a bumper or trigger held
    AudioClip* switchSound = nullptr;  // played on every switch

    static void Describe(Fields<FlashlightController>& f);

    void Start() override;
    void Update() override;
    // Toggles the light once the hand light is carried (the ray never reaches it in the game).
    void Interact() override;
    void ToggleFlashlight();

    bool IsOn() const { return isOn; }

private:
    Ref<AudioSource> audioSource;
    bool isOn = false;
};

}  // namespace kv::game
