/*
 * Runs the player's flashlight: Start prepares the sound source and light, Update reads the switch
 * and brightness controls each frame, and Interact offers the same switch to other code. Update
 * does nothing until hasFlashlight is set, and brightness changes only while the light is on.
 */
#include "game/player/FlashlightController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/player/AudioSourceSetup.h"

namespace kv::game {

void FlashlightController::Describe(Fields<FlashlightController>& f) {
    f.Field("flashlight", &FlashlightController::flashlight);
    f.State("hasFlashlight", &FlashlightController::hasFlashlight);
    f.Field("minIntensity", &FlashlightController::minIntensity);
    f.Field("maxIntensity", &FlashlightController::maxIntensity);
    f.Field("intensityStep", &FlashlightController::intensityStep);
    f.Field("padIntensityRate", &FlashlightController::padIntensityRate);
    f.Field("switchSound", &FlashlightController::switchSound);
    f.State("audioSource", &FlashlightController::audioSource);
    f.State("isOn", &FlashlightController::isOn);
    f.Operation("ToggleFlashlight", &FlashlightController::ToggleFlashlight);
}

void FlashlightController::Start() {
    audioSource = TakeOrAddAudioSource(*this);
    if (Light* light = flashlight.Get()) {
        // Brings a scene value outside the range into it, so later changes start from a valid
        // brightness.
        light->intensity = Clamp(light->intensity, minIntensity, maxIntensity);
        light->SetEnabled(false);
    }
}

void FlashlightController::Update() {
    Light* light = flashlight.Get();
    if (!hasFlashlight || !light) return;
    if (Input::GetKeyDown(KeyCode::F) || Input::GetPadButtonDown(PadButton::Y)) ToggleFlashlight();
    if (!isOn) return;
    float change = Input::GetAxis("Mouse ScrollWheel") * intensityStep;
    auto held = [](PadButton a, PadButton b) { return Input::GetPadButton(a) || Input::GetPadButton(b); };
    // Holding both sides gives 1 - 1 = 0, so they cancel out.
    float pad = (held(PadButton::RightBumper, PadButton::RightTrigger) ? 1.0f : 0.0f) -
                (held(PadButton::LeftBumper, PadButton::LeftTrigger) ? 1.0f : 0.0f);
    // A held button counts every frame, so it is scaled by frame time: at a rate of 2, half a
    // second adds about 1. The wheel value is already a per-frame movement and is not scaled.
    change += pad * padIntensityRate * Time::DeltaTime();
    if (change == 0) return;
    light->intensity = Clamp(light->intensity + change, minIntensity, maxIntensity);
}

void FlashlightController::Interact() {
    if (hasFlashlight) ToggleFlashlight();
}

// Does not check hasFlashlight itself; Update and Interact do so before calling.
void FlashlightController::ToggleFlashlight() {
    isOn = !isOn;
    if (Light* light = flashlight.Get()) light->SetEnabled(isOn);
    PlayOneShot(audioSource, switchSound);
}

}  // namespace kv::game
