// A named node of a scene's tree: active flag, tag, layer, transform, components and children.
//
// Ownership: a Scene owns its root objects, an object owns its children and its components.
// Code outside the tree holds Ref<SceneObject> (or Ref<T> for components), never owning pointers.
// Destroy() is deferred to the end of the frame; until then the object stays valid.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class Component;
class Scene;
struct PrefabRef;

// Layer numbers the game relies on.
namespace Layers {
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kPlayer = 3;
inline constexpr int kUI = 5;
inline constexpr int kInteract = 6;
// "Default", "Ignore Raycast", "Player", "UI", "Interact"; -1 for an unknown name.
int FromName(std::string_view name);
const char* Name(int layer);  // "" for an unnamed layer
inline constexpr unsigned Mask(int layer) { return 1u << layer; }
inline constexpr unsigned kAll = 0xffffffffu;
inline constexpr unsigned kAllButIgnoreRaycast = kAll & ~Mask(kIgnoreRaycast);
}  // namespace Layers

class SceneObject {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Creates a new active object at the root of the active scene (or under `parent`).
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);

    Handle GetHandle() const { return handle_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake (first time) and OnEnable of the enabled components of every object of
    // the subtree that becomes active, at once; deactivating runs OnDisable and ends their routines.
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyPending_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    SceneObject* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    size_t ChildCount() const { return children_.size(); }
    // Moves this object under `parent` (null: scene root). With worldPositionStays the world pose
    // is kept, otherwise the local one.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }
    // A descendant by relative path "A/B/C", inactive ones included. Names may contain spaces and
    // "/": at each level the longest child name that the path continues with (up to a "/" or the
    // end) is tried first, so "Room 02 / Twin/Props" finds "Props" under "Room 02 / Twin".
    SceneObject* FindChild(std::string_view path) const;
    // "Root/Child/Leaf" from the scene root.
    std::string Path() const;
    bool IsChildOf(const SceneObject& ancestor) const;
    Scene* GetScene() const { return scene_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // The first T of this object, or a new one: `setup` runs on a new T before its Awake and
    // OnEnable ("take the audio source or add one"); an existing T is returned untouched.
    //   auto* source = GetOrAddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
    template <class T>
    T* GetOrAddComponent(const std::function<void(T&)>& setup = {}) {
        if (T* existing = GetComponent<T>()) return existing;
        auto component = std::make_unique<T>();
        T* raw = component.get();
        AttachWithSetup(std::move(component), [&setup, raw](Component&) {
            if (setup) setup(*raw);
        });
        return raw;
    }
    // Attaches a component created elsewhere (the scene loader); Awake/OnEnable run if active.
    Component* Attach(std::unique_ptr<Component> component);
    // Attaches, runs `setup`, then Awake/OnEnable if the object is active.
    Component* AttachWithSetup(std::unique_ptr<Component> component, const std::function<void(Component&)>& setup);
    // Attaches without running any hook: the loader sets fields first, then activates.
    Component* AttachDormant(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Deferred to the end of the frame: children and components go too.
    static void Destroy(SceneObject* object);
    static void Destroy(Component* component);
    // Destroyed at the end of the frame in which `delaySeconds` of scaled time have passed
    // (0 or less: this frame). Nothing happens if the target is destroyed otherwise first.
    static void Destroy(SceneObject* object, float delaySeconds);
    static void Destroy(Component* component, float delaySeconds);

    // A new instance of a prefab of the running scene provider, placed at the root of the active
    // scene or under `parent`; Awake and OnEnable run at once if it is active (Start on the next
    // update pass). Null (and a log line) for an empty or unknown prefab.
    // The first form keeps the prefab's own local pose; the second sets the world pose.
    static SceneObject* Instantiate(const PrefabRef& prefab, SceneObject* parent = nullptr);
    static SceneObject* Instantiate(const PrefabRef& prefab, Vec3 position, Quat rotation,
                                    SceneObject* parent = nullptr);
    // Keeps the object (a root, or it is made one) alive across scene loads.
    static void DontDestroyOnLoad(SceneObject* object);

    // The first object at `path` in the loaded scenes, active in hierarchy only (the usual rule).
    static SceneObject* Find(std::string_view path);
    // The first active object with `tag`, or null.
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);

    // The first enabled T on an object active in hierarchy, survivors first, then the active scene
    // in scene order (depth first); null if none. Objects being destroyed are skipped.
    template <class T>
    static T* FindObjectOfType() {
        T* found = nullptr;
        VisitActive([&found](SceneObject& o) {
            for (auto& c : o.components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(*c)) {
                    found = t;
                    return false;
                }
            return true;
        });
        return found;
    }
    // Every enabled T on objects active in hierarchy, in the order FindObjectOfType searches.
    template <class T>
    static std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        VisitActive([&out](SceneObject& o) {
            for (auto& c : o.components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(*c)) out.push_back(t);
            return true;
        });
        return out;
    }

private:
    friend class Scene;
    friend class Runtime;
    friend class Component;
    friend class JsonScenePreparation;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_) child->template CollectInChildren<T>(out, includeInactive);
    }

    // Walks the objects active in hierarchy (survivors, then the active scene) until `visit` says no.
    static void VisitActive(const std::function<bool(SceneObject&)>& visit);
    static bool IsLiveComponent(const Component& component);
    // Puts a new, unplaced object under `parent` (or at the active scene's root) and activates it.
    static SceneObject* Place(std::unique_ptr<SceneObject> object, SceneObject* parent);

    // Recomputes activeInHierarchy for the subtree and runs the hooks of what changed.
    void PropagateActive(bool parentActive);
    void SetScene(Scene* scene);
    std::unique_ptr<SceneObject> DetachFromParent();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = Layers::kDefault;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true only once placed in a loaded scene
    bool destroyPending_ = false;
    Handle handle_;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

using ObjectRef = Ref<SceneObject>;

// The object at `path` among `roots` and below them, by the rule of FindChild; a leading "/" is
// ignored. With activeOnly the object found must be active in hierarchy.
SceneObject* FindPathIn(const std::vector<std::unique_ptr<SceneObject>>& roots, std::string_view path, bool activeOnly);

}  // namespace kv
