/*
 * Runs one coroutine from Start that waits, fades an image in and loads a scene; without an image
 * or a fade time the load follows the wait directly.
 */
#include "game/flow/AutoSceneChangerWithFade.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "game/world/Blend.h"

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
    // With the defaults 10 - 3 = 7 seconds pass before the fade. A fade longer than the wait
    // starts at once and still plays in full.
    float wait = waitDuration - fadeDuration;
    if (wait > 0) co_await Seconds(wait);
    if (fadeImage.Get() && fadeDuration > 0) {
        co_await Blend(fadeDuration, [this](float f) {
            if (Image* image = fadeImage.Get()) image->SetAlpha(f);
        });
    }
    SceneManager::LoadScene(targetSceneName);
}

}  // namespace kv::game
