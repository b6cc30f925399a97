// Plays a sound once, in the first frame after the watched object has been destroyed (an object
// that is merely inactive still exists), then switches itself off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class PlaySoundOnTargetDisable : public Component {
public:
    ObjectRef targetToWatch;
    AudioClip* soundOnDestroy = nullptr;

    static void Describe(Fields<PlaySoundOnTargetDisable>& f);

    void Start() override;
    void Update() override;

private:
    Ref<AudioSource> audioSource;  // the object's source, or an added positional one
    bool hasPlayed = false;
};

}  // namespace kv::game
