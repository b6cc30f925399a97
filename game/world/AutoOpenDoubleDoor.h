// A pair of doors that swing open once, from their "from" to their "to" world rotations over
// openDuration seconds, when an object tagged playerTag first enters the trigger volume on this
// object. They stay open.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class AutoOpenDoubleDoor : public Component {
public:
    std::string playerTag = "Player";
    // ----- Doors (world Euler angles, degrees)
    ObjectRef doorA;
    Vec3 fromRotationA{0};
    Vec3 toRotationA{0};
    ObjectRef doorB;
    Vec3 fromRotationB{0};
    Vec3 toRotationB{0};
    // ----- Opening
    float openDuration = 2;  // seconds
    AudioClip* openSound = nullptr;

    static void Describe(Fields<AutoOpenDoubleDoor>& f);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    bool HasOpened() const { return hasOpened; }

private:
    bool hasOpened = false;
    float timer = 0;  // seconds since the opening began
    Quat startRotA{kIdentity};
    Quat endRotA{kIdentity};
    Quat startRotB{kIdentity};
    Quat endRotB{kIdentity};
    Ref<AudioSource> audioSource;
};

}  // namespace kv::game
