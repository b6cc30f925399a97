#include "game/presentation/BulbGlow.h"

#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace kv::game {

void BulbGlow::Describe(Fields<BulbGlow>& f) {
    f.Field("targetLight", &BulbGlow::targetLight);
    f.Field("baseIntensity", &BulbGlow::baseIntensity);
    f.Field("maxGlow", &BulbGlow::maxGlow);
    f.State("authoredGlow", &BulbGlow::authoredGlow);
    f.State("appliedFactor", &BulbGlow::appliedFactor);
}

void BulbGlow::Awake() {
    if (!targetLight) {
        for (SceneObject* o = &Object(); o && !targetLight; o = o->Parent())
            targetLight = o->GetComponentInChildren<Light>(true);
    }
    Light* light = targetLight.Get();
    auto* renderer = GetComponent<MeshRenderer>();
    if (!light || !renderer || !renderer->SharedMaterial()) {
        Log::Warning("[BulbGlow] " + Name() + ": 조명이나 렌더러가 없어 빛을 따라갈 수 없습니다.");
        return;
    }
    if (baseIntensity <= 0) baseIntensity = light->intensity;
    ownMaterial = renderer->GetMaterial();
    authoredGlow = ownMaterial->unlit ? ownMaterial->color : ownMaterial->Emission();
}

void BulbGlow::OnEnable() {
    if (ownMaterial) StartRoutine(FollowLight());
}

float BulbGlow::GlowFactor() const {
    const Light* light = targetLight.Get();
    if (!light || !light->IsActiveAndEnabled() || baseIntensity <= 0) return 0;
    return std::clamp(light->intensity / baseIntensity, 0.0f, maxGlow);
}

// Flicker components change their lights from Update and from routines; routines run after every
// Update, in the order they were started. Re-arming as the newest routine each frame puts this one
// after every flicker routine already running, so the bulb goes dark in the very frame its light
// does instead of one frame late (a whole step of a fast flicker at low frame rates).
Routine BulbGlow::FollowLight() {
    co_await NextFrame();
    Apply();
    StartRoutine(FollowLight());
}

void BulbGlow::Apply() {
    float factor = GlowFactor();
    if (factor == appliedFactor) return;
    appliedFactor = factor;
    Color glow{authoredGlow.r * factor, authoredGlow.g * factor, authoredGlow.b * factor, authoredGlow.a};
    if (ownMaterial->unlit) {
        ownMaterial->color = glow;
    } else {
        ownMaterial->SetColor(Material::kEmissionColor, glow);
        ownMaterial->EnableKeyword(Material::kEmissionKeyword);
    }
}

}  // namespace kv::game
