/*
 * Flags guard each lifecycle hook, so object activation, SetEnabled and destruction can all call
 * the Run functions and a hook still runs only when it is due. Routines and delayed calls go to
 * the current Runtime with this component as their owner. That lets disabling end the routines by
 * owner, and destruction end both.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"

namespace kv {

Component::Component() { handle_ = HandleRegistry::Acquire(this); }

Component::~Component() {
    // A component may outlive the Runtime; there is then nothing left to cancel.
    if (Runtime::HasCurrent()) {
        Runtime::Current().StopRoutinesOf(*this);
        Runtime::Current().CancelInvokes(*this);
    }
    HandleRegistry::Release(handle_);
}

const ComponentType* Component::Type() const { return ComponentRegistry::Find(typeid(*this)); }

std::string Component::TypeName() const {
    const ComponentType* type = Type();
    return type ? type->name : std::string("Component");
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; the hooks wait for activation.
    if (!object_ || !object_->ActiveInHierarchy()) return;
    if (enabled) {
        RunAwake();
        RunEnable();
    } else {
        RunDisable();
    }
}

void Component::RunAwake() {
    if (awoken_ || destroyed_ || !object_->ActiveInHierarchy()) return;
    awoken_ = true;
    Awake();
}

void Component::RunEnable() {
    if (enabledCalled_ || !enabled_ || destroyed_ || !object_->ActiveInHierarchy()) return;
    enabledCalled_ = true;
    Runtime::Current().MarkHierarchyChanged();
    if (!started_) Runtime::Current().MarkStartPending();
    OnEnable();
}

void Component::RunDisable() {
    if (!enabledCalled_) return;
    // Cleared before OnDisable, so a nested call returns at once.
    enabledCalled_ = false;
    Runtime::Current().StopRoutinesOf(*this);
    OnDisable();
}

void Component::RunDestroy() {
    if (destroyed_) return;
    RunDisable();
    destroyed_ = true;
    // Needed again: OnDisable may have started a routine, as destroyed_ was still false then.
    Runtime::Current().StopRoutinesOf(*this);
    Runtime::Current().CancelInvokes(*this);
    if (awoken_) OnDestroy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.Valid() || !IsActiveAndEnabled()) return {};
    return Runtime::Current().StartRoutine(*this, routine.Release());
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) Runtime::Current().StopRoutine(handle);
}

void Component::StopAllRoutines() { Runtime::Current().StopRoutinesOf(*this); }

void Component::Invoke(std::function<void()> call, float seconds) {
    Runtime::Current().Invoke(*this, std::move(call), seconds);
}

void Component::CancelInvokes() { Runtime::Current().CancelInvokes(*this); }

}  // namespace kv
