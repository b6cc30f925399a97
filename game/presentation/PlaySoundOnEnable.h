// Plays its two clips together, as one-shots, every time its object becomes active (the glass
// panes' scare sounds).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class PlaySoundOnEnable : public Component {
public:
    AudioClip* soundClip1 = nullptr;  // either may be empty
    AudioClip* soundClip2 = nullptr;

    static void Describe(Fields<PlaySoundOnEnable>& f);

    void Awake() override;
    void OnEnable() override;

private:
    Ref<AudioSource> audioSource;  // the object's source, or an added positional one
};

}  // namespace kv::game
