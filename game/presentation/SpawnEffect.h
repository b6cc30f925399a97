// A looping dissolve-in: the renderer's own material "_cutoff" follows the `fadeIn` curve over
// `spawnEffectTime` seconds, holds for `pause` seconds, and starts again. The particle system
// found on the object or among its active children at Start emits for `spawnEffectTime` seconds
// of each loop and starts emitting again with every new loop.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>
#include <vector>

namespace kv {
class MeshRenderer;
class ParticleSystem;
}  // namespace kv

namespace kv::game {

// One key of the fade-in curve; the curve is linear between keys and flat beyond the ends.
struct FadeInKey {
    float time = 0;   // 0..1, the fraction of spawnEffectTime
    float value = 0;  // the cut-off value at that time

    static void Describe(Fields<FadeInKey>& f) {
        f.Field("time", &FadeInKey::time);
        f.Field("value", &FadeInKey::value);
    }
};

class SpawnEffect : public Component {
public:
    float spawnEffectTime = 2;      // seconds of dissolve-in
    float pause = 1;                // seconds held before the loop starts again
    std::vector<FadeInKey> fadeIn;  // keys in increasing time; empty reads 0

    static void Describe(Fields<SpawnEffect>& f);

    // The curve's value at `t`.
    static float Evaluate(const std::vector<FadeInKey>& curve, float t);

    void Start() override;
    void Update() override;

private:
    void Loop();

    Ref<ParticleSystem> ps;
    float timer = 0;
    Ref<MeshRenderer> _renderer;
    std::string shaderProperty;  // the material parameter the curve drives
};

}  // namespace kv::game
