/*
 * Repeats a dissolve by driving one material parameter from a keyed curve, in step with a particle
 * system. Start looks up the renderer and particles and begins the first cycle; Update advances
 * the shared timer, restarts the cycle when it runs out, and writes the curve's value every frame.
 */
#include "game/presentation/SpawnEffect.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace kv::game {

void SpawnEffect::Describe(Fields<SpawnEffect>& f) {
    f.Field("spawnEffectTime", &SpawnEffect::spawnEffectTime);
    f.Field("pause", &SpawnEffect::pause);
    f.Field("fadeIn", &SpawnEffect::fadeIn);
    f.State("ps", &SpawnEffect::ps);
    f.State("timer", &SpawnEffect::timer);
    f.State("_renderer", &SpawnEffect::_renderer);
    f.State("shaderProperty", &SpawnEffect::shaderProperty);
}

float SpawnEffect::Evaluate(const std::vector<FadeInKey>& curve, float t) {
    if (curve.empty()) return 0;
    if (t <= curve.front().time) return curve.front().value;
    for (size_t i = 1; i < curve.size(); ++i) {
        const FadeInKey& a = curve[i - 1];
        const FadeInKey& b = curve[i];
        // Between keys (0, 1) and (0.5, 0), t = 0.25 is halfway and gives 0.5. Two keys at the
        // same time form a step: the first applies at that time, the second just after it.
        if (t <= b.time)
            return b.time > a.time ? LerpUnclamped(a.value, b.value, (t - a.time) / (b.time - a.time)) : b.value;
    }
    return curve.back().value;
}

// A new emission cycle from its start; the particles of the last one live out their lives.
void SpawnEffect::Loop() {
    if (ParticleSystem* particles = ps.Get()) {
        particles->Stop();
        particles->Play();
    }
    timer = 0;
}

void SpawnEffect::Start() {
    shaderProperty = Material::kCutoff;
    _renderer = GetComponent<MeshRenderer>();
    ps = Object().GetComponentInChildren<ParticleSystem>();
    // The duration is set before Loop starts the particles.
    if (ParticleSystem* particles = ps.Get()) particles->SetDuration(spawnEffectTime);
    Loop();
}

void SpawnEffect::Update() {
    if (timer < spawnEffectTime + pause) timer += Time::DeltaTime();
    else Loop();

    MeshRenderer* renderer = _renderer.Get();
    if (!renderer) return;
    // With 2 seconds plus a 1 second pause, a timer of 2.5 clamps to 1, which holds the end value.
    // A zero time would divide by zero, so it reads the curve at 0.
    float t = spawnEffectTime == 0 ? 0.0f : Clamp01(timer / spawnEffectTime);
    if (Material* own = renderer->GetMaterial()) own->SetFloat(shaderProperty, Evaluate(fadeIn, t));
}

}  // namespace kv::game
