// A light that bursts into flicker while the player stands in its trigger volume: after a random
// pause, a sound at a random pitch and a few fast off/on cycles, then back to normal, again and
// again until the player leaves. Leaving always leaves the light on at its normal intensity.
//
// Needs a Light, an AudioSource and a Collider on its object; Start makes the collider a trigger
// and the source positional (1 to 7 units).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace kv {
class AudioClip;
class AudioSource;
class Light;
}  // namespace kv

namespace kv::game {

class FlickeringLightTrigger : public Component {
public:
    // ----- Bursts
    float minInterval = 4;          // shortest pause between bursts, seconds
    float maxInterval = 10;         // longest pause between bursts, seconds
    float flickerIntensity = 0.1f;  // intensity during the on steps of a burst
    int flickerCountMin = 3;        // fewest off/on cycles in a burst
    int flickerCountMax = 6;        // most off/on cycles in a burst (inclusive)
    float flickerSpeedMin = 0.02f;  // shortest off or on step, seconds
    float flickerSpeedMax = 0.05f;  // longest off or on step, seconds
    // ----- Sound
    std::vector<AudioClip*> flickerSounds;  // one, chosen at random, opens each burst
    float minPitch = 0.95f;
    float maxPitch = 1.05f;

    static void Describe(Fields<FlickeringLightTrigger>& f);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Routine FlickerLoop();
    void RestoreLight();

    Ref<Light> targetLight;
    Ref<AudioSource> audioSource;
    float defaultIntensity = 0;      // the light's intensity at Start
    RoutineHandle flickerCoroutine;  // the running burst loop, if any
    bool isPlayerInside = false;
};

}  // namespace kv::game
