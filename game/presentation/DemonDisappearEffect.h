// The demon's exit: its glow ramps up to a flare while a sound plays and a particle effect runs,
// then the body shrinks to nothing and its object is deactivated. The glow is driven on shared
// material assets, so everything drawn with them glows too; they end at black emission, whatever
// they held before. Shared assets outlive the scene: when this component is destroyed (its scene
// unloads) it gives them back the emission they held when it woke, so the next load of the scene
// shows the demon as authored.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace kv {
class AudioClip;
class AudioSource;
class Material;
}  // namespace kv

namespace kv::game {

class DemonDisappearEffect : public Component {
public:
    // ----- Timing
    float emissionDuration = 1.5f;  // seconds for the glow to ramp up
    float shrinkDuration = 0.3f;    // seconds to shrink to nothing
    // ----- Glow
    Color targetEmissionColor{1, 1, 1, 1};   // high dynamic range allowed
    float targetEmissionIntensity = 3;       // multiplies all four channels of the colour
    std::vector<Material*> targetMaterials;  // shared assets
    // ----- Extras
    ObjectRef particleEffectObject;     // switched on for the exit
    AudioClip* disappearSFX = nullptr;  // starts with the glow

    static void Describe(Fields<DemonDisappearEffect>& f);

    // Starts the exit; the object is inactive emissionDuration + shrinkDuration seconds later.
    void PlayDisappear();

    void Awake() override;
    void OnDestroy() override;

private:
    struct SavedEmission {
        Color color{0, 0, 0, 1};
        bool declared = false;
        bool keyword = false;
    };

    Routine DisappearSequence();
    void SetEmission(size_t index, const Color& color);

    Vec3 initialScale{1};                      // local scale when the exit starts
    Ref<AudioSource> audioSource;              // taken or added (non-positional) when the exit starts
    std::vector<SavedEmission> savedEmission;  // per target material, as found at Awake
};

}  // namespace kv::game
