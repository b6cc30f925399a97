/*
 * Drives the game frame by frame: Tick advances the clocks and input, then runs starts, updates,
 * scheduled calls, routines and the systems' late steps in a fixed order. Destroy requests and
 * ordinary scene loads made on the way are only queued, and EndOfFrame carries them out once no
 * component pass is running. Passes over components walk a copy of a cached order and check each
 * handle before the call, since any hook may change the set. The static facades at the bottom
 * forward to the current Runtime, so one has to exist before game code uses them.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>

namespace kv {
namespace {

// The constructor, Tick and LoadSceneNow each make their own runtime current, so with several
// alive the facades follow the one that acted last. The destructor leaves it null.
Runtime* gCurrent = nullptr;

// A wait of whole frames of 1/60 s adds up to a hair below the target; don't lose a frame to it.
constexpr double kClockEpsilon = 1e-7;

void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (auto& child : root.Children()) CollectSubtree(*child, out);
}

}  // namespace

// The caller must keep every listed object alive until this returns, and frees them afterwards.
// The component loops go by index and read the size again each time, so a hook that adds a
// component does not break the loop.
void Runtime::RunTeardownHooks(const std::vector<SceneObject*>& roots) {
    // Hooks first, over every object that goes, while all of them still exist: the whole set is
    // marked inactive, then every OnDisable runs, then every OnDestroy.
    std::vector<SceneObject*> all;
    for (SceneObject* r : roots) CollectSubtree(*r, all);
    for (SceneObject* o : all) o->activeInHierarchy_ = false;
    for (SceneObject* o : all)
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->RunDisable();
    for (SceneObject* o : all)
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->RunDestroy();
}

Runtime::Runtime(Platform* platform) : platform_(platform) {
    gCurrent = this;
    survivors_.SetLive(true);
}

// The active scene and the survivors go through the hooks as one set, so an OnDestroy on either
// side can still reach objects of the other. Only then is memory freed, and routine frames that
// are still registered go last. It makes itself current first so that facades called from those
// hooks land here.
Runtime::~Runtime() {
    gCurrent = this;
    // Shut down like a scene change: every component gets OnDisable and OnDestroy.
    std::vector<SceneObject*> roots;
    if (activeScene_)
        for (auto& r : activeScene_->Roots()) roots.push_back(r.get());
    for (auto& r : survivors_.Roots()) roots.push_back(r.get());
    RunTeardownHooks(roots);
    activeScene_.reset();
    while (!survivors_.Roots().empty()) survivors_.RemoveRoot(survivors_.Roots().front().get());
    for (auto& [id, state] : routines_)
        if (state.handle) state.handle.destroy();
    routines_.clear();
    gCurrent = nullptr;
}

Runtime& Runtime::Current() {
    assert(gCurrent && "Runtime::Current: no engine runtime exists");
    return *gCurrent;
}

bool Runtime::HasCurrent() { return gCurrent != nullptr; }

void Runtime::AddSystem(EngineSystem* system) {
    if (system) systems_.push_back(system);
}

// ---------------------------------------------------------------------------------------------- frame

void Runtime::Tick(double deltaSeconds) {
    gCurrent = this;
    ++frameCount_;
    realTime_ += deltaSeconds;
    // Only realTime_ takes the raw delta. The game clocks get it clamped to 0..kMaximumDeltaTime,
    // so after a long stall they move by at most that cap. The time scale comes on top: a 0.02 s
    // frame under the cap at scale 0.5 adds 0.02 to unscaledTime_ and 0.01 to gameTime_.
    unscaledDeltaTime_ = static_cast<float>(std::min(std::max(deltaSeconds, 0.0), double(Time::kMaximumDeltaTime)));
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    gameTime_ += deltaTime_;

    if (platform_) input_.SetScreenSize(platform_->ScreenSize());
    input_.StepPadPointer(unscaledDeltaTime_, cursorLock_ != CursorLockMode::Locked);
    input_.BeginFrame();

    // No event reaches a component before its Start, also one that an earlier system's events
    // (a click that opens a panel) have just enabled.
    for (auto* s : systems_) {
        RunPendingStarts();
        s->BeforeUpdate();
    }
    RunUpdates();
    RunScheduledCalls();
    RunRoutines();
    for (auto* s : systems_) s->AfterUpdate();
    // Rendering comes before EndOfFrame, so an object whose destruction was asked for during this
    // frame's updates still exists while the systems draw.
    for (auto* s : systems_) s->Render();
    EndOfFrame();
}

// Lists components in the order ForEachObject visits their objects, and within an object in list
// order. Each pointer is stored with its handle, so an entry whose component has been freed is
// recognised without touching the pointer.
void Runtime::RebuildOrder() {
    order_.clear();
    ForEachObject([this](SceneObject& o) {
        for (auto& c : o.components_) order_.emplace_back(c.get(), c->GetHandle());
    });
    orderDirty_ = false;
}

void Runtime::RunPendingStarts() {
    if (!startsPending_) return;
    startsPending_ = false;  // a Start that enables more components sets it again
    if (orderDirty_) RebuildOrder();
    // Iterate over a copy: hooks may create, enable or destroy components.
    auto order = order_;
    for (auto& [c, h] : order) {
        // A component that is inactive now is passed over and stays unstarted. It gets its Start
        // in a later pass, which needs startsPending_ to be set again.
        if (!HandleRegistry::Alive(h) || c->started_ || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so Start runs once even if it leads back into this function.
        c->started_ = true;
        c->Start();
    }
}

void Runtime::RunUpdates() {
    RunPendingStarts();
    if (orderDirty_) RebuildOrder();
    auto order = order_;
    for (auto& [c, h] : order) {
        // The started_ check keeps Update behind Start: a component that another's Start has just
        // created or enabled may not have started yet, and it then waits for a later frame. One
        // created during this loop is not in the copy either.
        if (!HandleRegistry::Alive(h) || !c->started_ || !c->IsActiveAndEnabled()) continue;
        c->Update();
    }
}

// Due calls are moved out before any of them runs, because a call may use Invoke and change
// scheduled_ under the iterator. They run in the order they were added, not by due time: delays of
// 0.3 and 0.1 s that fall due in the same frame run in the order of their Invoke calls. A disabled
// owner still gets its call; a destroyed one does not.
void Runtime::RunScheduledCalls() {
    std::vector<ScheduledCall> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (gameTime_ + kClockEpsilon >= it->due) {
            due.push_back(std::move(*it));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& call : due)
        if (HandleRegistry::Alive(call.ownerHandle) && !call.owner->destroyed_) call.call();
}

void Runtime::Invoke(Component& owner, std::function<void()> call, float seconds) {
    // Due times lie on the scaled clock, so the call waits while the time scale is 0. With 0
    // seconds it runs at the next pass, which is still this frame when asked for from Update.
    scheduled_.push_back(ScheduledCall{&owner, owner.GetHandle(), gameTime_ + seconds, std::move(call)});
}

void Runtime::CancelInvokes(const Component& owner) {
    std::erase_if(scheduled_, [&owner](const ScheduledCall& c) { return c.owner == &owner; });
}

// ------------------------------------------------------------------------------------------ routines

RoutineHandle Runtime::StartRoutine(Component& owner, Routine::HandleType handle, uint64_t parent) {
    if (!handle) return {};
    uint64_t id = nextRoutineId_++;
    handle.promise().id = id;
    handle.promise().owner = &owner;
    routines_[id] = RoutineState{handle, &owner, owner.GetHandle(), parent, frameCount_, false, false};
    Resume(id);
    return routines_.count(id) ? RoutineHandle{id} : RoutineHandle{};
}

// The timed cases forgive a clock that falls just short: with a deadline of 1.0, a clock at
// 0.99999995 counts as there. A condition is called once per check and an empty one counts as met.
// An awaited routine is over as soon as its id has left routines_, whether it finished or was
// stopped, which is how a parent goes on after its child was stopped.
bool Runtime::WaitOver(const RoutineState& state) const {
    const RoutineWait& wait = state.handle.promise().wait;
    switch (wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledSeconds: return gameTime_ + kClockEpsilon >= wait.until;
        case WaitKind::RealSeconds: return unscaledTime_ + kClockEpsilon >= wait.until;
        case WaitKind::Condition: return !wait.condition || wait.condition();
        case WaitKind::Child:
        case WaitKind::OtherRoutine: return routines_.count(wait.child) == 0;
    }
    return true;
}

void Runtime::Resume(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end() || it->second.running) return;
    RoutineState& state = it->second;  // std::map nodes stay put while others come and go
    RoutineWait& wait = state.handle.promise().wait;
    // Clock bases for the waits this resumption makes (see ScaledWaitStart). A routine resumed
    // inside another's resumption (a fresh start, or a parent or waiter woken by an ending
    // routine) continues that one's moment; otherwise a timed wait that just ended hands on its
    // deadline, so chained waits do not drift by the part of a frame each overshoots. A deadline
    // more than a frame old (waits shorter than a frame, which end one per frame) is not handed on:
    // the sequence then counts from now, rather than cutting its later waits short to catch up.
    double savedScaled = scaledBase_, savedReal = realBase_;
    // Those three kinds of wait are the ones a routine can have when it is entered from within
    // another's resumption. It then keeps the bases already set instead of computing its own.
    bool nested = resumeDepth_ > 0 &&
                  (wait.kind == WaitKind::None || wait.kind == WaitKind::Child || wait.kind == WaitKind::OtherRoutine);
    if (!nested) {
        // With a deadline of 2.00, a frame of 0.016 and now at 2.01, the deadline is recent enough
        // (2.016 >= 2.01) and becomes the base, so a following Seconds(1) is due at 3.00, not
        // 3.01. With now at 2.05 it is too old, and the base is 2.05.
        auto base = [](bool timed, double deadline, double now, double frame) {
            return timed && deadline <= now && deadline + frame + kClockEpsilon >= now ? deadline : now;
        };
        scaledBase_ = base(wait.kind == WaitKind::ScaledSeconds, wait.until, gameTime_, deltaTime_);
        realBase_ = base(wait.kind == WaitKind::RealSeconds, wait.until, unscaledTime_, unscaledDeltaTime_);
    }
    // Cleared only after the bases above have read the old wait. The next co_await writes its own
    // into this same promise while the coroutine runs.
    wait = RoutineWait{};
    ++resumeDepth_;
    // A running coroutine must not be destroyed. While this flag is set, StopRoutine only marks
    // the entry and leaves it in the map, so state is still valid when resume() returns.
    state.running = true;
    state.handle.resume();
    state.running = false;
    state.waitFrame = frameCount_;
    // Finish erases the entry and destroys the frame, so neither state nor wait may be used after
    // this line.
    if (state.cancelled || state.handle.done()) Finish(id);  // may wake others: still in this moment
    --resumeDepth_;
    scaledBase_ = savedScaled;
    realBase_ = savedReal;
}

// Removes a routine that is done or cancelled. The entry is copied and erased before the frame is
// destroyed, because destructors of the coroutine's locals may call back into the runtime; a
// second stop of the same id then finds nothing. Only a routine that ran to its end wakes others
// here.
void Runtime::Finish(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    RoutineState state = it->second;
    routines_.erase(it);
    bool completed = !state.cancelled && state.handle.done();
    state.handle.destroy();
    // Children still running die with their parent; routines waiting for this one (WaitFor) go on.
    std::vector<uint64_t> children, waiters;
    for (auto& [otherId, other] : routines_) {
        if (other.parent == id) children.push_back(otherId);
        const RoutineWait& w = other.handle.promise().wait;
        if (completed && !other.running && w.kind == WaitKind::OtherRoutine && w.child == id)
            waiters.push_back(otherId);
    }
    for (uint64_t child : children) StopRoutine(RoutineHandle{child});
    // A parent waiting on this routine goes on in the same frame, as if the child were inline.
    if (completed && state.parent) {
        auto p = routines_.find(state.parent);
        if (p != routines_.end() && !p->second.running) {
            const RoutineWait& wait = p->second.handle.promise().wait;
            if (wait.kind == WaitKind::Child && wait.child == id) Resume(state.parent);
        }
    }
    // Waiters of a routine that finished on its own go on in the same frame, like a parent; those
    // of a stopped one at the next routine pass (a stop can come from inside any hook).
    for (uint64_t waiter : waiters) {
        auto w = routines_.find(waiter);
        if (w == routines_.end() || w->second.running) continue;
        const RoutineWait& wait = w->second.handle.promise().wait;
        // Looked up and tested again for each waiter, since stopping children or resuming the
        // parent or an earlier waiter can have ended this one or moved it on to another wait.
        if (wait.kind != WaitKind::OtherRoutine || wait.child != id) continue;
        if (!HandleRegistry::Alive(w->second.ownerHandle) || !w->second.owner->IsActiveAndEnabled()) continue;
        Resume(waiter);
    }
}

// An empty handle or an ended routine is ignored. A routine that stops itself keeps running to its
// next co_await, and Resume then finishes it.
void Runtime::StopRoutine(RoutineHandle handle) {
    auto it = routines_.find(handle.id);
    if (it == routines_.end()) return;
    if (it->second.running) {
        it->second.cancelled = true;  // destroyed once it suspends
        return;
    }
    // Set before Finish so that it does not count as completed, and the parent is not resumed from
    // inside the caller's hook.
    it->second.cancelled = true;
    Finish(handle.id);
}

void Runtime::StopRoutinesOf(const Component& owner) {
    std::vector<uint64_t> ids;
    for (auto& [id, state] : routines_)
        if (state.owner == &owner) ids.push_back(id);
    // Works from a list of ids because each stop erases from routines_. Stopping a parent may take
    // a listed child with it, and that child's own stop then does nothing.
    for (uint64_t id : ids) StopRoutine(RoutineHandle{id});
}

void Runtime::RunRoutines() {
    std::vector<uint64_t> ids;
    ids.reserve(routines_.size());
    for (auto& [id, state] : routines_) ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = routines_.find(id);
        if (it == routines_.end()) continue;
        RoutineState& state = it->second;
        // A routine that starts in frame 10 and waits for NextFrame has waitFrame 10, so the pass
        // of frame 10 skips it and that of frame 11 resumes it.
        if (state.running || state.waitFrame >= frameCount_) continue;  // never twice in one frame
        if (!HandleRegistry::Alive(state.ownerHandle) || !state.owner->IsActiveAndEnabled()) {
            StopRoutine(RoutineHandle{id});
            continue;
        }
        if (WaitOver(state)) Resume(id);
    }
}

// ------------------------------------------------------------------------------------- destruction

void Runtime::RequestDestroy(SceneObject* object) {
    // The whole subtree is marked, so once a parent is queued, a request for one of its children
    // returns here and is not queued again.
    if (!object || object->destroyPending_) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(*object, subtree);
    for (SceneObject* o : subtree) o->destroyPending_ = true;
    destroyObjects_.emplace_back(object);
}

void Runtime::RequestDestroy(Component* component) {
    if (!component) return;
    // The same component may be queued twice. The handle makes the second entry read as dead once
    // the first has freed it.
    destroyComponents_.emplace_back(component, component->GetHandle());
}

// A delay runs on the scaled game clock, and the object is not marked as pending until the delay
// is over. Zero or less is the same as an immediate request.
void Runtime::RequestDestroy(SceneObject* object, float delaySeconds) {
    if (delaySeconds <= 0) return RequestDestroy(object);
    if (object) delayedDestroys_.push_back(DelayedDestroy{object, nullptr, {}, gameTime_ + delaySeconds});
}

void Runtime::RequestDestroy(Component* component, float delaySeconds) {
    if (delaySeconds <= 0) return RequestDestroy(component);
    if (component)
        delayedDestroys_.push_back(
            DelayedDestroy{nullptr, component, component->GetHandle(), gameTime_ + delaySeconds});
}

void Runtime::ProcessDestroys() {
    // OnDestroy may destroy more: loop until quiet.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The batch is taken out and the member emptied, so requests made by the hooks below
        // collect in a fresh list for the next round of the loop.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& [c, h] : components) {
            if (!HandleRegistry::Alive(h)) continue;
            c->RunDestroy();
            SceneObject* owner = c->object_;
            if (!HandleRegistry::Alive(h) || !owner) continue;
            auto& list = owner->components_;
            auto it = std::find_if(list.begin(), list.end(), [c = c](const auto& p) { return p.get() == c; });
            // The list owns its components, so this frees the component.
            if (it != list.end()) list.erase(it);
            orderDirty_ = true;
        }

        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        std::vector<SceneObject*> roots;
        for (auto& ref : objects)
            if (SceneObject* o = ref.Get()) roots.push_back(o);
        // Hooks run for the whole batch before anything in it is freed, so objects destroyed in
        // the same frame can still reach each other in OnDisable and OnDestroy.
        RunTeardownHooks(roots);
        for (auto& ref : objects) {
            // Asked again because an object may already have been freed along with an ancestor
            // earlier in this list.
            SceneObject* o = ref.Get();
            if (!o) continue;
            auto owned = o->DetachFromParent();  // freed here, children with it
        }
        orderDirty_ = true;
    }
}

// Works in a fixed order: delayed destroys that are due become ordinary requests, ProcessDestroys
// carries out all requests, then at most one asynchronous load is activated, and last comes the
// scene asked for with LoadScene. If both kinds are ready in one frame, the LoadScene one is what
// remains.
void Runtime::EndOfFrame() {
    if (!delayedDestroys_.empty()) {
        std::vector<DelayedDestroy> due;
        for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
            if (gameTime_ + kClockEpsilon >= it->due) {
                due.push_back(std::move(*it));
                it = delayedDestroys_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& d : due) {
            if (SceneObject* o = d.object.Get()) RequestDestroy(o);
            else if (d.component && HandleRegistry::Alive(d.componentHandle)) RequestDestroy(d.component);
        }
    }
    ProcessDestroys();

    for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
        PendingAsync& load = *it;
        for (int i = 0; i < backgroundSteps_ && load.stepProgress < 1.0f; ++i)
            load.stepProgress = load.preparation->Step();
        // Loading fills only the first 0.9: half-done preparation shows 0.45, and a finished one
        // rests at 0.9 until allowSceneActivation is set. The value 1 appears only once the scene
        // has been replaced.
        load.op->progress = 0.9f * std::min(load.stepProgress, 1.0f);
        if (load.stepProgress >= 1.0f && load.op->allowSceneActivation) {
            // The operation and preparation are taken out before the erase, which destroys load.
            // ReplaceScene then runs game code that may add to asyncLoads_, so the iterator is not
            // used after it.
            auto op = load.op;
            auto prep = std::move(load.preparation);
            it = asyncLoads_.erase(it);
            ReplaceScene(op->sceneName, std::move(prep));
            op->progress = 1.0f;
            op->isDone = true;
            break;  // one activation per frame
        }
        ++it;
    }

    if (pendingScene_) {
        // Taken out of the member first, so a LoadScene called while the new scene wakes up is
        // kept for the end of the next frame.
        auto prep = std::move(pendingScene_);
        std::string name = std::move(pendingSceneName_);
        pendingSceneName_.clear();
        // Does all remaining preparation in one go, so Step has to reach 1 at some point or the
        // frame never ends.
        while (prep->Step() < 1.0f) {
        }
        ReplaceScene(name, std::move(prep));
    }
}

// ------------------------------------------------------------------------------------------- scenes

int Runtime::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<ScenePreparation> Runtime::Prepare(const std::string& name) {
    if (!provider_) {
        Log::Error("Runtime: no scene provider to load \"" + name + "\"");
        return nullptr;
    }
    auto prep = provider_->Prepare(name);
    if (!prep) Log::Error("Runtime: no scene named \"" + name + "\" in the build");
    return prep;
}

// Only queues the scene; the current one stays until the end of the frame. A second successful
// call in the same frame replaces the first, while a name that cannot be prepared leaves an
// earlier request in place.
bool Runtime::LoadScene(const std::string& name) {
    auto prep = Prepare(name);
    if (!prep) return false;
    pendingSceneName_ = name;
    pendingScene_ = std::move(prep);
    return true;
}

bool Runtime::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("Runtime: scene index " + std::to_string(buildIndex) + " is outside the build list");
        return false;
    }
    return LoadScene(buildList_[static_cast<size_t>(buildIndex)]);
}

// Swaps the scene before it returns, which frees the old scene's objects at once. A component of
// that scene should use LoadScene instead, which waits until its hooks are over.
bool Runtime::LoadSceneNow(const std::string& name) {
    gCurrent = this;
    auto prep = Prepare(name);
    if (!prep) return false;
    while (prep->Step() < 1.0f) {
    }
    ReplaceScene(name, std::move(prep));
    return true;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("Runtime: scene index " + std::to_string(buildIndex) + " is outside the build list");
        return nullptr;
    }
    return LoadSceneAsync(buildList_[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name) {
    auto prep = Prepare(name);
    if (!prep) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    // The caller and the queue share the operation: the caller reads progress and sets
    // allowSceneActivation, and EndOfFrame does the work.
    asyncLoads_.push_back(PendingAsync{op, std::move(prep), 0.0f});
    return op;
}

// Tears the old scene down, with systems told first while it is still whole, then builds the new
// one completely before any root is activated. Survivors are left alone. ProcessDestroys also
// carries out any other requests queued by then.
void Runtime::ReplaceScene(const std::string& name, std::unique_ptr<ScenePreparation> preparation) {
    if (activeScene_) {
        for (auto* s : systems_) s->OnSceneUnloading(*activeScene_);
        std::vector<SceneObject*> roots;
        for (auto& r : activeScene_->Roots()) roots.push_back(r.get());
        for (SceneObject* r : roots) RequestDestroy(r);
        ProcessDestroys();
        activeScene_.reset();
    }
    activeScene_ = std::make_unique<Scene>(name, BuildIndexOf(name));
    preparation->Instantiate(*activeScene_);
    activeScene_->SetLive(true);
    orderDirty_ = true;
    // Awake may add roots, or move its own root out to the survivors (which shifts the list), so
    // the roots are activated from a list of their own that picks up additions as it goes.
    std::vector<Ref<SceneObject>> roots;
    auto addNewRoots = [&] {
        for (auto& r : activeScene_->Roots())
            if (std::none_of(roots.begin(), roots.end(), [&](const Ref<SceneObject>& o) { return o.Get() == r.get(); }))
                roots.emplace_back(r.get());
    };
    addNewRoots();
    for (size_t i = 0; i < roots.size(); ++i) {
        if (SceneObject* root = roots[i].Get()) root->PropagateActive(true);
        // Looks for additions at the last known root: with three roots, if waking the third adds a
        // fourth, it is appended at i = 2 and the loop goes on to it.
        if (i + 1 == roots.size()) addNewRoots();
    }
    // A copy, so a listener may add or remove listeners, itself included, while it is called.
    auto listeners = sceneLoaded_;
    for (auto& [id, listener] : listeners) listener(*activeScene_);
}

int Runtime::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    sceneLoaded_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void Runtime::RemoveSceneLoadedListener(int id) {
    std::erase_if(sceneLoaded_, [id](const auto& l) { return l.first == id; });
}

// Visits inactive objects too, each parent before its children, the active scene before the
// survivors. Sizes are read again at every step, so children or roots appended by visit are
// reached as well.
void Runtime::ForEachObject(const std::function<void(SceneObject&)>& visit) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        visit(o);
        for (size_t i = 0; i < o.Children().size(); ++i) walk(*o.Children()[i]);
    };
    if (activeScene_)
        for (size_t i = 0; i < activeScene_->Roots().size(); ++i) walk(*activeScene_->Roots()[i]);
    for (size_t i = 0; i < survivors_.Roots().size(); ++i) walk(*survivors_.Roots()[i]);
}

// The wish is kept even without a platform, so the getters and the pad pointer logic in Tick work
// the same there.
void Runtime::SetCursor(CursorLockMode mode, bool visible) {
    cursorLock_ = mode;
    cursorVisible_ = visible;
    if (platform_) platform_->ApplyCursor(mode, visible);
}

// --------------------------------------------------------------------------------- static facades

float Time::DeltaTime() { return Runtime::Current().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Runtime::Current().UnscaledDeltaTime(); }
double Time::GameTime() { return Runtime::Current().GameTime(); }
double Time::UnscaledTime() { return Runtime::Current().UnscaledTime(); }
double Time::RealtimeSinceStartup() { return Runtime::Current().RealTime(); }
float Time::TimeScale() { return Runtime::Current().TimeScale(); }
void Time::SetTimeScale(float scale) { Runtime::Current().SetTimeScale(scale); }
uint64_t Time::FrameCount() { return Runtime::Current().FrameCount(); }

InputState& Input::State() { return Runtime::Current().GetInput(); }
bool Input::GetKey(KeyCode key) { return State().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return State().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().GetKeyUp(key); }
bool Input::GetMouseButton(int button) { return State().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
bool Input::AnyKeyDown() { return State().AnyKeyDown(); }
bool Input::GetPadButton(PadButton button) { return State().GetPadButton(button); }
bool Input::GetPadButtonDown(PadButton button) { return State().GetPadButtonDown(button); }
bool Input::FocusLost() { return State().FocusLost(); }
float Input::GetAxis(std::string_view name) { return State().GetAxis(name); }
float Input::GetAxisRaw(std::string_view name) { return State().GetAxisRaw(name); }
Vec2 Input::MousePosition() { return State().MousePosition(); }
// The wheel is one number and becomes y; x stays 0.
Vec2 Input::MouseScrollDelta() { return Vec2{0, State().Wheel()}; }

std::string SceneManager::ActiveSceneName() {
    Scene* s = Runtime::Current().ActiveScene();
    // Before the first scene is loaded there is no name, and the result is empty.
    return s ? s->Name() : std::string();
}

CursorLockMode Cursor::LockState() { return Runtime::Current().CursorLock(); }
bool Cursor::Visible() { return Runtime::Current().CursorVisible(); }
void Cursor::SetLockState(CursorLockMode mode) {
    // SetCursor takes both settings at once, so each setter passes the other's current value along
    // to leave it unchanged.
    Runtime::Current().SetCursor(mode, Runtime::Current().CursorVisible());
}
void Cursor::SetVisible(bool visible) { Runtime::Current().SetCursor(Runtime::Current().CursorLock(), visible); }

}  // namespace kv
