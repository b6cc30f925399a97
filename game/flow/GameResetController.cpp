/*
 * Runs a delayed, faded jump to another scene while the sounds are held. TriggerReset records the
 * sources it pauses and starts FadeAndLoad, which waits, fades, subscribes to scene loads and then
 * loads. OnSceneLoaded resumes the recorded sources and destroys the object, and OnDestroy drops
 * any subscription still in place.
 */
#include "game/flow/GameResetController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/world/Blend.h"

namespace kv::game {

void GameResetController::Describe(Fields<GameResetController>& f) {
    f.Field("firstSceneName", &GameResetController::firstSceneName);
    f.Field("totalDelay", &GameResetController::totalDelay);
    f.Field("fadeDuration", &GameResetController::fadeDuration);
    f.Field("fadeImage", &GameResetController::fadeImage);
    f.State("isResetting", &GameResetController::isResetting);
    f.Operation("TriggerReset", &GameResetController::TriggerReset);
}

void GameResetController::TriggerReset() {
    if (isResetting) return;
    isResetting = true;
    for (AudioSource* source : AudioSource::AllActive())
        if (source->IsPlaying()) {
            source->Pause();
            // Remembering just these keeps sources that were already paused from being resumed
            // later.
            pausedSources.emplace_back(source);
        }
    Time::SetTimeScale(1);
    StartRoutine(FadeAndLoad());
}

Routine GameResetController::FadeAndLoad() {
    // The defaults give 5 - 1 = 4 seconds of waiting before a 1 second fade. If fadeDuration is
    // totalDelay or more, the wait is skipped and the fade alone sets the length.
    float wait = totalDelay - fadeDuration;
    if (wait > 0) co_await RealSeconds(wait);
    if (Image* image = fadeImage.Get(); image && fadeDuration > 0) {
        image->SetAlpha(0);
        co_await RealBlend(fadeDuration, [this](float f) {
            if (Image* live = fadeImage.Get()) live->SetAlpha(f);
        });
    }
    // Survive the load just long enough to lift the audio pause.
    SceneObject::DontDestroyOnLoad(&Object());
    // Subscribed before the load is requested, so its notification cannot be missed.
    sceneLoadedListener =
        SceneManager::AddSceneLoadedListener([this](Scene& scene) { OnSceneLoaded(scene); });
    // When the load is refused, the sounds are resumed here at once instead of from the listener.
    if (!SceneManager::LoadScene(firstSceneName)) LiftAudioPause();
}

void GameResetController::OnSceneLoaded(Scene&) {
    LiftAudioPause();
    SceneObject::Destroy(&Object());
}

void GameResetController::LiftAudioPause() {
    // Sources that were destroyed along with the old scene come back null and are skipped.
    for (const Ref<AudioSource>& source : pausedSources)
        if (AudioSource* s = source.Get()) s->UnPause();
    pausedSources.clear();
    if (sceneLoadedListener != 0) SceneManager::RemoveSceneLoadedListener(sceneLoadedListener);
    sceneLoadedListener = 0;
}

void GameResetController::OnDestroy() {
    if (sceneLoadedListener != 0) SceneManager::RemoveSceneLoadedListener(sceneLoadedListener);
    sceneLoadedListener = 0;
}

}  // namespace kv::game
