// The engine runtime: the frame loop, the clock, routines, deferred destruction and scenes.
//
// One Runtime is current at a time (Runtime::Current()); the static facades (Time, Input,
// SceneManager, SceneObject::Find...) read it. A platform drives it:
//
//   runtime.GetInput().SetKey(...);   // raw events between frames
//   runtime.Tick(deltaSeconds);       // one frame
//
// Order of one frame:
//   1. clock; input snapshot
//   2. systems' BeforeUpdate (physics triggers, pointer events), each after the Start of
//      components that have not started
//   3. Start of components enabled since; Update of every active, enabled component
//   4. scheduled calls (Invoke) that are due; routines whose wait is over
//   5. systems' AfterUpdate (animation, timeline, sound, layout), then Render
//   6. end of frame: deferred destroys, then a pending scene change or background activation
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Platform.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv {

class Component;
class SceneObject;

// A subsystem the frame loop calls into (physics, interface, audio, renderer...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeforeUpdate() {}
    virtual void AfterUpdate() {}
    virtual void Render() {}
    // Called before a scene's objects are destroyed by a scene change.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

// Builds scenes by name. The JSON scene loader implements it; tests may provide their own.
class ScenePreparation {
public:
    virtual ~ScenePreparation() = default;
    // Does one slice of the work; returns the progress in [0, 1]. Called once per frame by a
    // background load, repeatedly by an immediate one.
    virtual float Step() = 0;
    // Creates the scene's objects, dormant (inactive in hierarchy), with every field set.
    // Errors are logged; what could be built is kept.
    virtual void Instantiate(Scene& scene) = 0;
};

class SceneProvider {
public:
    virtual ~SceneProvider() = default;
    // Null if there is no scene by that name.
    virtual std::unique_ptr<ScenePreparation> Prepare(const std::string& name) = 0;
    // Prefabs for run-time instantiation (SceneObject::Instantiate).
    virtual bool HasPrefab(const std::string& /*name*/) const { return false; }
    // One instance, built outside any scene and dormant (no hook has run), every field set.
    // Null if there is no prefab by that name; content errors are logged like a scene's.
    virtual std::unique_ptr<SceneObject> BuildPrefab(const std::string& /*name*/) { return nullptr; }
};

// A background scene load. Progress runs 0 to 0.9 while loading and holds at 0.9 while activation
// is held back; once allowed, the scene replaces the current one at the end of a frame, progress
// reads 1 and isDone is set.
struct AsyncOperation {
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    std::string sceneName;
};

class Runtime {
public:
    explicit Runtime(Platform* platform = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // One frame of `deltaSeconds` real time.
    void Tick(double deltaSeconds);

    InputState& GetInput() { return input_; }
    Platform* GetPlatform() const { return platform_; }
    void AddSystem(EngineSystem* system);  // not owned; must outlive the runtime's frames
    template <class T>
    T* FindSystem() const {
        for (auto* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // --- scenes
    void SetSceneProvider(SceneProvider* provider) { provider_ = provider; }
    SceneProvider* GetSceneProvider() const { return provider_; }
    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& BuildList() const { return buildList_; }
    int BuildIndexOf(const std::string& name) const;
    // Replaces the active scene at the end of the frame. False (and a log line) for an unknown scene.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    // Loads immediately, outside the frame loop: for start-up and tests.
    bool LoadSceneNow(const std::string& name);
    // Null (and a log line) for an unknown scene or an index outside the build list.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    Scene* ActiveScene() const { return activeScene_.get(); }
    Scene& Survivors() { return survivors_; }
    // Called after a scene's objects have had Awake and OnEnable, before their Start.
    int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    void RemoveSceneLoadedListener(int id);
    // Background preparation speed: how many Step() calls per frame (tests slow it down).
    void SetBackgroundStepsPerFrame(int steps) { backgroundSteps_ = steps; }

    // --- clock
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double GameTime() const { return gameTime_; }
    double UnscaledTime() const { return unscaledTime_; }
    double RealTime() const { return realTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t FrameCount() const { return frameCount_; }

    // --- cursor
    CursorLockMode CursorLock() const { return cursorLock_; }
    bool CursorVisible() const { return cursorVisible_; }
    void SetCursor(CursorLockMode mode, bool visible);

    // Runs Start of every active, enabled component that has not started yet, in scene order.
    // The frame does this before any system delivers events; a system that delivers pointer or
    // trigger events outside the frame (a scripted click between frames) calls it first.
    void RunPendingStarts();

    // --- used by SceneObject, Component and Routine
    void MarkHierarchyChanged() { orderDirty_ = true; }
    void MarkStartPending() { startsPending_ = true; }
    void RequestDestroy(SceneObject* object);
    void RequestDestroy(Component* component);
    void RequestDestroy(SceneObject* object, float delaySeconds);
    void RequestDestroy(Component* component, float delaySeconds);
    RoutineHandle StartRoutine(Component& owner, Routine::HandleType handle, uint64_t parent = 0);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    size_t RunningRoutineCount() const { return routines_.size(); }
    bool IsRoutineRunning(RoutineHandle handle) const { return routines_.count(handle.id) != 0; }
    // Where a Seconds() / RealSeconds() wait made now starts counting: the deadline of the wait the
    // running routine just finished when it was one of that clock, else the clock's current time.
    double ScaledWaitStart() const { return resumeDepth_ > 0 ? scaledBase_ : gameTime_; }
    double RealWaitStart() const { return resumeDepth_ > 0 ? realBase_ : unscaledTime_; }
    void Invoke(Component& owner, std::function<void()> call, float seconds);
    void CancelInvokes(const Component& owner);
    // Every object of the survivors and the active scene, depth first, inactive ones included.
    void ForEachObject(const std::function<void(SceneObject&)>& visit) const;

private:
    struct RoutineState {
        Routine::HandleType handle;
        Component* owner = nullptr;
        Handle ownerHandle;
        uint64_t parent = 0;     // a routine waiting for this one
        uint64_t waitFrame = 0;  // frame in which the current wait began
        bool running = false;
        bool cancelled = false;
    };
    struct ScheduledCall {
        Component* owner;
        Handle ownerHandle;
        double due;
        std::function<void()> call;
    };
    struct DelayedDestroy {
        Ref<SceneObject> object;  // or
        Component* component = nullptr;
        Handle componentHandle;
        double due = 0;  // game clock
    };
    struct PendingAsync {
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<ScenePreparation> preparation;
        float stepProgress = 0;
    };

    void RunUpdates();
    void RunScheduledCalls();
    void RunRoutines();
    bool WaitOver(const RoutineState& state) const;
    // Resumes one routine; handles completion, cancellation and waking a waiting parent.
    void Resume(uint64_t id);
    void Finish(uint64_t id);
    void EndOfFrame();
    void ProcessDestroys();
    static void RunTeardownHooks(const std::vector<SceneObject*>& roots);
    void ReplaceScene(const std::string& name, std::unique_ptr<ScenePreparation> preparation);
    std::unique_ptr<ScenePreparation> Prepare(const std::string& name);
    void RebuildOrder();

    Platform* platform_;
    InputState input_;
    std::vector<EngineSystem*> systems_;
    SceneProvider* provider_ = nullptr;
    std::vector<std::string> buildList_;
    std::unique_ptr<Scene> activeScene_;
    Scene survivors_{"DontDestroyOnLoad", -1};
    std::string pendingSceneName_;
    std::unique_ptr<ScenePreparation> pendingScene_;
    std::vector<PendingAsync> asyncLoads_;
    int backgroundSteps_ = 1;
    std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoaded_;
    int nextListenerId_ = 1;

    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    double gameTime_ = 0, unscaledTime_ = 0, realTime_ = 0;
    uint64_t frameCount_ = 0;
    CursorLockMode cursorLock_ = CursorLockMode::None;
    bool cursorVisible_ = true;

    std::map<uint64_t, RoutineState> routines_;  // ordered by start
    uint64_t nextRoutineId_ = 1;
    std::vector<ScheduledCall> scheduled_;
    std::vector<DelayedDestroy> delayedDestroys_;
    bool startsPending_ = true;
    // Clock bases of the routine being resumed (see ScaledWaitStart), for nested resumes.
    int resumeDepth_ = 0;
    double scaledBase_ = 0, realBase_ = 0;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<std::pair<Component*, Handle>> destroyComponents_;
    std::vector<std::pair<Component*, Handle>> order_;  // every component, scene order
    bool orderDirty_ = true;
};

// Static scene queries and loads on the current runtime, for game code.
class SceneManager {
public:
    static bool LoadScene(const std::string& name) { return Runtime::Current().LoadScene(name); }
    static bool LoadScene(int buildIndex) { return Runtime::Current().LoadScene(buildIndex); }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
        return Runtime::Current().LoadSceneAsync(name);
    }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
        return Runtime::Current().LoadSceneAsync(buildIndex);
    }
    static std::string ActiveSceneName();
    // `listener` runs after each scene load, once the new scene's objects have had Awake and
    // OnEnable (before their Start). Keep the id to remove it (in OnDestroy of its owner).
    static int AddSceneLoadedListener(std::function<void(Scene&)> listener) {
        return Runtime::Current().AddSceneLoadedListener(std::move(listener));
    }
    static void RemoveSceneLoadedListener(int id) {
        if (Runtime::HasCurrent()) Runtime::Current().RemoveSceneLoadedListener(id);
    }
};

// Cursor lock and visibility for game code.
class Cursor {
public:
    static CursorLockMode LockState();
    static bool Visible();
    static void SetLockState(CursorLockMode mode);
    static void SetVisible(bool visible);
};

}  // namespace kv
