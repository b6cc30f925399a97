/*
 * Start caches the light, its normal intensity and the audio source; after that the trigger
 * callbacks own the life of FlickerLoop. Entering sets `isPlayerInside` and starts the loop,
 * leaving clears the flag, stops the loop wherever it is waiting and calls RestoreLight.
 * `flickerCoroutine` is non-empty only between those two events, which keeps it to one loop at a
 * time.
 */
#include "game/presentation/FlickeringLightTrigger.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"

namespace kv::game {

void FlickeringLightTrigger::Describe(Fields<FlickeringLightTrigger>& f) {
    f.Field("minInterval", &FlickeringLightTrigger::minInterval);
    f.Field("maxInterval", &FlickeringLightTrigger::maxInterval);
    f.Field("flickerIntensity", &FlickeringLightTrigger::flickerIntensity);
    f.Field("flickerCountMin", &FlickeringLightTrigger::flickerCountMin);
    f.Field("flickerCountMax", &FlickeringLightTrigger::flickerCountMax);
    f.Field("flickerSpeedMin", &FlickeringLightTrigger::flickerSpeedMin);
    f.Field("flickerSpeedMax", &FlickeringLightTrigger::flickerSpeedMax);
    f.Field("flickerSounds", &FlickeringLightTrigger::flickerSounds);
    f.Field("minPitch", &FlickeringLightTrigger::minPitch);
    f.Field("maxPitch", &FlickeringLightTrigger::maxPitch);
    f.State("targetLight", &FlickeringLightTrigger::targetLight);
    f.State("audioSource", &FlickeringLightTrigger::audioSource);
    f.State("defaultIntensity", &FlickeringLightTrigger::defaultIntensity);
    f.State("isPlayerInside", &FlickeringLightTrigger::isPlayerInside);
}

void FlickeringLightTrigger::Start() {
    targetLight = GetComponent<Light>();
    // Read once, before any burst can change it; both the end of a burst and RestoreLight return
    // to this value.
    if (Light* light = targetLight.Get()) defaultIntensity = light->intensity;
    audioSource = GetComponent<AudioSource>();
    if (AudioSource* source = audioSource.Get()) {
        source->playOnAwake = false;
        source->spatialBlend = 1;
        source->minDistance = 1;
        source->maxDistance = 7;  // the engine's roll-off is always logarithmic
    }
    if (auto* volume = GetComponent<Collider>()) volume->isTrigger = true;
}

void FlickeringLightTrigger::OnTriggerEnter(Collider& other) {
    // Other objects are ignored, and so is a repeated enter while the player already counts as
    // inside.
    if (!other.Object().CompareTag("Player") || isPlayerInside) return;
    isPlayerInside = true;
    if (!flickerCoroutine) flickerCoroutine = StartRoutine(FlickerLoop());
}

void FlickeringLightTrigger::OnTriggerExit(Collider& other) {
    if (!other.Object().CompareTag("Player") || !isPlayerInside) return;
    isPlayerInside = false;
    if (flickerCoroutine) {
        // The stop can land in the middle of a burst, with the light off or dimmed, so the light
        // has to be put right here. Clearing the handle lets the next enter start a new loop.
        StopRoutine(flickerCoroutine);
        flickerCoroutine = {};
        RestoreLight();
    }
}

void FlickeringLightTrigger::RestoreLight() {
    Light* light = targetLight.Get();
    if (!light) return;
    light->intensity = defaultIntensity;
    light->SetEnabled(true);
}

Routine FlickeringLightTrigger::FlickerLoop() {
    while (isPlayerInside) {
        // The pause comes first, so with the defaults nothing happens for the first 4 to 10
        // seconds after entering.
        co_await Seconds(Random::Range(minInterval, maxInterval));

        AudioSource* source = audioSource.Get();
        if (!flickerSounds.empty() && source) {
            source->pitch = Random::Range(minPitch, maxPitch);
            // The integer range leaves out its upper bound: three sounds give an index of 0, 1 or
            // 2.
            source->PlayOneShot(flickerSounds[Random::Range(0, static_cast<int>(flickerSounds.size()))]);
        }

        // The added 1 makes the maximum reachable: Range(3, 7) yields 3 to 6. With two steps of
        // 0.02 to 0.05 s per cycle, a default burst nominally lasts between 0.12 and 0.6 s.
        int cycles = Random::Range(flickerCountMin, flickerCountMax + 1);
        for (int i = 0; i < cycles; ++i) {
            if (Light* light = targetLight.Get()) {
                light->SetEnabled(false);
                light->intensity = 0;
            }
            co_await Seconds(Random::Range(flickerSpeedMin, flickerSpeedMax));
            // The light is looked up anew after each wait, because it may have gone in the
            // meantime.
            if (Light* light = targetLight.Get()) {
                light->SetEnabled(true);
                light->intensity = flickerIntensity;
            }
            co_await Seconds(Random::Range(flickerSpeedMin, flickerSpeedMax));
        }
        // The last cycle leaves the light enabled at `flickerIntensity`, so only the intensity
        // needs resetting.
        if (Light* light = targetLight.Get()) light->intensity = defaultIntensity;
    }
}

}  // namespace kv::game
