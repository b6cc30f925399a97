// The base of every behaviour attached to a scene object.
//
// Lifecycle, as the engine runs it:
//   Awake      once, when the object is first active in the hierarchy (even if the component
//              itself is disabled); every serialized field is already set and every object of
//              the scene exists, but other components may not have had their Awake yet.
//   OnEnable   each time the component becomes active and enabled (right after Awake the first time).
//   Start      once, before the component's first Update (at the start of the next update pass).
//   Update     once per frame while active and enabled, in scene order.
//   OnDisable  each time it stops being active and enabled; its routines have ended by then.
//   OnDestroy  once, at the end of the frame in which its object (or it) was destroyed, if Awake ran.
// Trigger and pointer hooks run as the physics and interface systems report events.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <string>

namespace kv {

class Collider;
struct PointerEventData;
struct ComponentType;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Handle GetHandle() const { return handle_; }
    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const { return object_->GetTransform(); }
    const std::string& Name() const { return object_->Name(); }
    // The registered type, or null for classes never registered (test doubles).
    const ComponentType* Type() const;
    std::string TypeName() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabled_ && object_ && object_->ActiveInHierarchy() && !destroyed_; }

    template <class T>
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }
    // See SceneObject::GetOrAddComponent: `setup` runs on a new T before its Awake.
    template <class T>
    T* GetOrAddComponent(const std::function<void(T&)>& setup = {}) const {
        return object_->GetOrAddComponent<T>(setup);
    }

    // Starts a routine owned by this component; it runs at once up to its first wait. Starting one
    // on a component that is not active and enabled does nothing and returns an empty handle.
    // Another routine may `co_await WaitFor(handle)` until it ends.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls `call` after `seconds` of scaled time, unless the component is destroyed first.
    void Invoke(std::function<void()> call, float seconds);
    void CancelInvokes();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    virtual void OnPointerEnter(PointerEventData& /*event*/) {}
    virtual void OnPointerExit(PointerEventData& /*event*/) {}
    virtual void OnPointerDown(PointerEventData& /*event*/) {}
    virtual void OnPointerUp(PointerEventData& /*event*/) {}
    virtual void OnPointerClick(PointerEventData& /*event*/) {}
    virtual void OnBeginDrag(PointerEventData& /*event*/) {}
    virtual void OnDrag(PointerEventData& /*event*/) {}
    virtual void OnEndDrag(PointerEventData& /*event*/) {}
    // True if this component takes pointer events at all (the interface system asks once per event).
    virtual bool HandlesPointerEvents() const { return false; }
    // Adds what it would show in the development view (DebugDraw::Add); called once a frame,
    // after the updates, on active, enabled components, and only while DebugDraw::enabled.
    virtual void DrawDebugGeometry() const {}

private:
    friend class SceneObject;
    friend class Runtime;
    friend class JsonScenePreparation;

    // Hook plumbing, called by SceneObject and Runtime only.
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunDestroy();

    SceneObject* object_ = nullptr;
    Handle handle_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace kv
