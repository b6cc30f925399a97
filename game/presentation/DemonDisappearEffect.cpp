/*
 * Runs a timed exit as one routine and undoes its marks on shared materials later. Awake records
 * each target material's emission, PlayDisappear switches on the extras and starts
 * DisappearSequence, and OnDestroy writes the records back. The records and the routine's start
 * colours are both matched to `targetMaterials` by index, so that list must keep its order and
 * length while the component lives.
 */
#include "game/presentation/DemonDisappearEffect.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/player/AudioSourceSetup.h"

namespace kv::game {

void DemonDisappearEffect::Describe(Fields<DemonDisappearEffect>& f) {
    f.Field("emissionDuration", &DemonDisappearEffect::emissionDuration);
    f.Field("shrinkDuration", &DemonDisappearEffect::shrinkDuration);
    f.Field("targetEmissionColor", &DemonDisappearEffect::targetEmissionColor);
    f.Field("targetEmissionIntensity", &DemonDisappearEffect::targetEmissionIntensity);
    f.Field("targetMaterials", &DemonDisappearEffect::targetMaterials);
    f.Field("particleEffectObject", &DemonDisappearEffect::particleEffectObject);
    f.Field("disappearSFX", &DemonDisappearEffect::disappearSFX);
    f.State("initialScale", &DemonDisappearEffect::initialScale);
    f.State("audioSource", &DemonDisappearEffect::audioSource);
    f.Operation("PlayDisappear", &DemonDisappearEffect::PlayDisappear);
}

void DemonDisappearEffect::Awake() {
    savedEmission.clear();
    for (Material* m : targetMaterials) {
        SavedEmission saved;
        if (m) {
            saved.declared = m->HasProperty(Material::kEmissionColor);
            saved.color = m->GetColor(Material::kEmissionColor);
            saved.keyword = m->IsKeywordEnabled(Material::kEmissionKeyword);
        }
        // An empty slot gets a default record too, so that index i means the same material in both
        // lists.
        savedEmission.push_back(saved);
    }
}

void DemonDisappearEffect::OnDestroy() {
    for (size_t i = 0; i < targetMaterials.size() && i < savedEmission.size(); ++i) {
        Material* m = targetMaterials[i];
        const SavedEmission& saved = savedEmission[i];
        if (!m) continue;
        // The property is looked up again because SetEmission writes the colour without checking
        // that the material declared it.
        if (saved.declared || m->HasProperty(Material::kEmissionColor))
            m->SetColor(Material::kEmissionColor, saved.color);
        // The exit turns the keyword on, so a material that had it off needs it turned off again,
        // not just its old colour.
        if (saved.keyword) {
            m->EnableKeyword(Material::kEmissionKeyword);
        } else {
            m->DisableKeyword(Material::kEmissionKeyword);
        }
    }
}

void DemonDisappearEffect::PlayDisappear() {
    if (SceneObject* particles = particleEffectObject.Get()) particles->SetActive(true);
    if (disappearSFX) {
        AudioSource* source = RequireAudioSource(*this, 0);
        source->clip = disappearSFX;
        source->volume = 1;
        // Set only when there is a sound; DisappearSequence plays whatever source it finds here.
        audioSource = source;
    }
    StartRoutine(DisappearSequence());
}

void DemonDisappearEffect::SetEmission(size_t index, const Color& color) {
    if (Material* m = targetMaterials[index]) m->SetColor(Material::kEmissionColor, color);
}

Routine DemonDisappearEffect::DisappearSequence() {
    float timer = 0;
    initialScale = GetTransform().LocalScale();

    const Color kBlack{0, 0, 0, 1};
    // One entry per slot, black for an empty slot or a material without an emission colour, so the
    // ramp below can index it directly.
    std::vector<Color> startColors;
    for (Material* m : targetMaterials) {
        if (m && m->HasProperty(Material::kEmissionColor)) {
            startColors.push_back(m->GetColor(Material::kEmissionColor));
            m->EnableKeyword(Material::kEmissionKeyword);
        } else {
            startColors.push_back(kBlack);
        }
    }

    AudioSource* source = audioSource.Get();
    if (source && source->clip) source->Play();

    const Color flare = targetEmissionColor * targetEmissionIntensity;
    // The colour is written before the timer advances. With a duration of 1.5, a timer of 0.75
    // gives t = 0.5, so a channel going from 0 to 3 stands at 1.5. A duration of 0 skips the loop
    // and with it the division.
    while (timer < emissionDuration) {
        float t = Clamp01(timer / emissionDuration);
        for (size_t i = 0; i < targetMaterials.size(); ++i)
            SetEmission(i, startColors[i] + (flare - startColors[i]) * t);
        timer += Time::DeltaTime();
        co_await NextFrame();
    }
    // The loop's last pass ran with t below 1, so the full flare is written here.
    for (size_t i = 0; i < targetMaterials.size(); ++i) SetEmission(i, flare);

    for (float shrink = 0; shrink < shrinkDuration;) {
        GetTransform().SetLocalScale(initialScale * (1 - Clamp01(shrink / shrinkDuration)));
        shrink += Time::DeltaTime();
        co_await NextFrame();
    }

    // The shrink loop likewise stops short of zero. Scale, glow and particles must all be settled
    // before the deactivation below, since nothing after it would run.
    GetTransform().SetLocalScale(Vec3{0});
    for (size_t i = 0; i < targetMaterials.size(); ++i) SetEmission(i, kBlack);
    if (SceneObject* particles = particleEffectObject.Get()) particles->SetActive(false);
    Object().SetActive(false);  // ends this routine too
}

}  // namespace kv::game
