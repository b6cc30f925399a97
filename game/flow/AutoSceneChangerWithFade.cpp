/*
 * Waits, fades an image in and loads another scene, all in one routine started from Start.
 */
#include "game/flow/AutoSceneChangerWithFade.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace kv::game {

void AutoSceneChangerWithFade::Describe(Fields<AutoSceneChangerWithFade>& f) {
    f.Field("targetSceneName", &AutoSceneChangerWithFade::targetSceneName);
    f.Field("waitDuration", &AutoSceneChangerWithFade::waitDuration);
    f.Field("fadeDuration", &AutoSceneChangerWithFade::fadeDuration);
    f.Field("fadeImage", &AutoSceneChangerWithFade::fadeImage);
}

void AutoSceneChangerWithFade::Start() {
    if (Image* image = fadeImage.Get()) image->SetAlpha(0);
    StartRoutine(WaitFadeAndLoad());
}

Routine AutoSceneChangerWithFade::WaitFadeAndLoad() {
    // With the defaults, 10 - 3 = 7 seconds pass before the fade. A fade longer than the whole
    // duration starts at once and still runs in full.
    float wait = waitDuration - fadeDuration;
    if (wait > 0) co_await Seconds(wait);
    if (fadeImage.Get() && fadeDuration > 0) {
        float elapsed = 0;
        while (elapsed < fadeDuration) {
            elapsed += Time::DeltaTime();
            if (Image* image = fadeImage.Get()) image->SetAlpha(Clamp01(elapsed / fadeDuration));
            // The last step also waits a frame, so the opaque image is in place before the load.
            co_await NextFrame();
        }
    }
    SceneManager::LoadScene(targetSceneName);
}

}  // namespace kv::game
