#include "game/flow/SceneLoadOnActive.h"

#include "engine/core/Runtime.h"

namespace kv::game {

namespace {
constexpr float kReadyProgress = 0.9f;  // a loaded scene held back from activation reads this
}

void SceneLoadOnActive::Describe(Fields<SceneLoadOnActive>& f) {
    f.Field("targetSceneName", &SceneLoadOnActive::targetSceneName);
    f.State("hasStartedLoading", &SceneLoadOnActive::hasStartedLoading);
}

void SceneLoadOnActive::OnEnable() {
    if (hasStartedLoading || targetSceneName.empty()) return;
    hasStartedLoading = true;
    StartRoutine(LoadAndActivate());
}

Routine SceneLoadOnActive::LoadAndActivate() {
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(targetSceneName);
    if (!load) co_return;  // the engine has reported the unknown scene
    load->allowSceneActivation = false;
    while (!load->isDone) {
        if (load->progress >= kReadyProgress) load->allowSceneActivation = true;
        co_await NextFrame();
    }
}

}  // namespace kv::game
