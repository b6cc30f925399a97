// A scare sound on the first entry into a trigger volume: plays at maxVolume for up to `duration`
// seconds, fading linearly to silence over the last five, then stops. Once per life of the
// component (one load of the scene); later entries do nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class TriggerSoundPlayer : public Component {
public:
    static constexpr float kFadeSeconds = 5;  // the fade always takes the last five seconds

    std::string playerTag = "Player";  // tag of the object that sets it off
    AudioClip* triggerSound = nullptr;
    float maxVolume = 1;  // starting volume (above 1 plays louder)
    float duration = 10;  // seconds the sound may play, fade included

    static void Describe(Fields<TriggerSoundPlayer>& f);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<AudioSource> audioSource;  // a positional source of its own, added at Start with volume 0
    bool hasPlayed = false;        // never cleared
    float timer = 0;               // seconds since the sound started
    bool isFadingOut = false;
};

}  // namespace kv::game
