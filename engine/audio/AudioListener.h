// The ears of the scene (one, on the main camera) and the process-wide master volume.
#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Math.h"

namespace kv {

class AudioListener : public Component {
public:
    static void Describe(Fields<AudioListener>& f);

    AudioListener();
    ~AudioListener() override;

    // Master volume in [0, 2]; values outside are clamped, NaN counts as 0. Survives scene loads.
    static void SetVolume(float volume);
    static float Volume();

    // The first listener that is active and enabled, or null.
    static AudioListener* Current();

    // The pose sounds are heard from: the current listener's, else the object tagged "MainCamera",
    // else the origin looking along +z.
    struct Pose {
        Vec3 position{0};
        Quat rotation{kIdentity};
    };
    static Pose CurrentPose();
};

}  // namespace kv
