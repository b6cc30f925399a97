// Ambient scares: while the player is inside the trigger volume, waits a random gap and plays one
// of the clips at random, again and again. Leaving cuts off a sound in progress; each entry starts
// with a full gap.
//
// Needs an AudioSource (made positional at Start; added when missing) and a trigger volume.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class RandomAreaSound : public Component {
public:
    std::vector<AudioClip*> soundClips;  // the candidates; an empty entry plays nothing
    float minDelay = 15;                 // shortest gap before each sound, seconds
    float maxDelay = 30;                 // longest gap, seconds

    static void Describe(Fields<RandomAreaSound>& f);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Routine PlayRandomSoundLoop();

    Ref<AudioSource> audioSource;
    bool isPlayerInside = false;
    RoutineHandle soundRoutine;  // the running loop, if any
};

}  // namespace kv::game
