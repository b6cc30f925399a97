/*
 * Runs the loading screen as one coroutine launched from Start, after Awake has hidden the bar,
 * the overlay and the canvas group and fetched the audio source. The coroutine requests the scene,
 * hands the materials' textures to the renderer, then turns the reported progress into bar steps.
 * Its ending is strictly ordered: sound, fade, then permission to activate. References are fetched
 * again after a wait, since their objects may be gone by then.
 */
#include "game/flow/LoadingBarController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/player/AudioSourceSetup.h"
#include "game/world/Blend.h"

#include <algorithm>

namespace kv::game {

namespace {
constexpr float kHeldProgress = 0.9f;  // what a fully loaded but held scene reports
constexpr float kMaxStep = 10;         // percentage points per step
}  // namespace

void LoadingBarController::Describe(Fields<LoadingBarController>& f) {
    f.Field("loadingBar", &LoadingBarController::loadingBar);
    f.Field("blackOverlay", &LoadingBarController::blackOverlay);
    f.Field("transitionSound", &LoadingBarController::transitionSound);
    f.Field("minimumLoadTime", &LoadingBarController::minimumLoadTime);
    f.Field("stepCount", &LoadingBarController::stepCount);
    f.Field("stepDelayRange", &LoadingBarController::stepDelayRange);
    f.Field("fadeDuration", &LoadingBarController::fadeDuration);
    f.State("canvasGroup", &LoadingBarController::canvasGroup);
    f.State("audioSource", &LoadingBarController::audioSource);
}

void LoadingBarController::Awake() {
    if (Image* bar = loadingBar.Get()) {
        bar->SetFillAmount(0);
        bar->SetAlpha(0);
    }
    if (Image* overlay = blackOverlay.Get()) overlay->SetAlpha(0);
    canvasGroup = GetComponent<CanvasGroup>();
    if (CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0);
    audioSource = TakeOrAddAudioSource(*this, 0);
}

void LoadingBarController::Start() {
    StartRoutine(LoadMainScene());
}

Routine LoadingBarController::LoadMainScene() {
    co_await NextFrame();
    if (CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1);
    // Null for a scene the build lacks: the engine has said so; the bar then never fills.
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(kTargetScene);
    // Set before the coroutine next waits, so a load that finishes early is still held.
    if (load) load->allowSceneActivation = false;
    // While the bar fills, the materials' pictures go to the GPU, one a frame: the main scene's
    // first frames would otherwise decode and upload every picture they show at once.
    if (auto* render = Runtime::Current().FindSystem<RenderSystem>()) {
        // Materials without a texture are left out; a texture shared by two materials is listed
        // twice.
        std::vector<const Texture*> pictures;
        for (const Material* material : AssetCatalog::Global().All<Material>())
            if (material->mainTexture) pictures.push_back(material->mainTexture);
        render->PrepareTextures(std::move(pictures));
    }

    float nextStep = 0;
    float minStepTime = minimumLoadTime / static_cast<float>(stepCount);
    while (nextStep < 100) {
        float progress = load ? load->progress : 0;
        // Progress 0.45 gives 50 and the held value 0.9 gives 100; without the division the loop
        // would stall at 90.
        float realProgress = Clamp01(progress / kHeldProgress) * 100;
        // From 30 with the load at 50 the bar goes to 40; from 50 with the load at 52 it goes to
        // 52. The value is taken before the wait, so the bar shows the load as it stood when the
        // step began.
        nextStep = std::min({nextStep + kMaxStep, realProgress, 100.0f});
        // With the defaults a step lasts 0.3 plus 0.1 to 0.3 seconds, so a full bar needs about 4
        // seconds or more.
        float stepDelay = minStepTime + Random::Range(stepDelayRange.x, stepDelayRange.y);
        co_await Seconds(stepDelay);
        if (Image* bar = loadingBar.Get()) {
            bar->SetFillAmount(nextStep / 100);
            // The bar stays invisible from Awake until it has some progress to show.
            if (nextStep > 0 && bar->color.a == 0) bar->SetAlpha(1);
        }
    }

    if (transitionSound)
        if (AudioSource* source = audioSource.Get()) source->PlayOneShot(transitionSound);

    if (blackOverlay.Get()) {
        co_await Blend(fadeDuration, [this](float f) {
            if (Image* overlay = blackOverlay.Get()) overlay->SetAlpha(f);
        });
    } else {
        // Without an overlay the same time passes, so the sound still gets fadeDuration seconds
        // before the scene changes.
        co_await Seconds(fadeDuration);
    }

    if (load) load->allowSceneActivation = true;
}

}  // namespace kv::game
