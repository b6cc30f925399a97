/*
 * Carries one flag across scene loads and moves two tagged objects to match it. Awake claims the
 * single instance, keeps its object alive and subscribes to scene loads. After that, Start and
 * each loaded scene lead to TryToggleMainMenuObjects, which acts only on the title screen.
 */
#include "game/flow/EndingTracker.h"

#include "engine/core/Runtime.h"
#include "game/SingleInstance.h"

namespace kv::game {

namespace {
constexpr const char* kMainMenuScene = "01 MAIN MENU";
constexpr float kStandingY = 0.025f;  // on the title screen's floor
constexpr float kHiddenY = -2;        // below it

// Changes the height alone, keeping x and z; a null object is skipped.
void PlaceAtHeight(SceneObject* object, float y) {
    if (!object) return;
    Transform& t = object->GetTransform();
    Vec3 p = t.Position();
    p.y = y;
    t.SetPosition(p);
}
}  // namespace

Ref<EndingTracker> EndingTracker::Instance;

void EndingTracker::Describe(Fields<EndingTracker>& f) {
    f.Field("hasSeenTrueEnding", &EndingTracker::hasSeenTrueEnding);
    f.Operation("MarkTrueEndingSeen", &EndingTracker::MarkTrueEndingSeen);
}

void EndingTracker::Awake() {
    // A duplicate leaves before subscribing, so its listener id stays 0 and OnDestroy has nothing
    // to remove.
    if (!TakeSingleInstance(Instance, *this)) return;
    SceneObject::DontDestroyOnLoad(&Object());
    sceneLoadedListener =
        Runtime::Current().AddSceneLoadedListener([this](Scene& scene) { OnSceneLoaded(scene); });
}

void EndingTracker::Start() {
    // A duplicate removed in Awake still gets its Start before the end-of-frame destroy; only the
    // live tracker's flag may place the collars.
    if (Instance.Get() == this) TryToggleMainMenuObjects();
}

void EndingTracker::OnDestroy() {
    // The runtime may already be gone at shutdown, so it is checked before use.
    if (sceneLoadedListener != 0 && Runtime::HasCurrent())
        Runtime::Current().RemoveSceneLoadedListener(sceneLoadedListener);
    sceneLoadedListener = 0;
    // A duplicate being destroyed must not clear the live tracker's reference.
    if (Instance.Get() == this) Instance = nullptr;
}

void EndingTracker::MarkTrueEndingSeen() {
    if (!hasSeenTrueEnding) hasSeenTrueEnding = true;
}

void EndingTracker::OnSceneLoaded(Scene&) {
    TryToggleMainMenuObjects();
}

void EndingTracker::TryToggleMainMenuObjects() {
    if (SceneManager::ActiveSceneName() != kMainMenuScene) return;
    // Until the flag is set, COLLAR stands at 0.025 and COLLAR BROKEN at -2; afterwards the
    // heights swap.
    PlaceAtHeight(SceneObject::FindWithTag("COLLAR"), hasSeenTrueEnding ? kHiddenY : kStandingY);
    PlaceAtHeight(SceneObject::FindWithTag("COLLAR BROKEN"), hasSeenTrueEnding ? kStandingY : kHiddenY);
}

}  // namespace kv::game
