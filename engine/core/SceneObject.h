// A named node of a scene's tree: active flag, tag, layer, transform, components and children.
//
// Ownership: a Scene owns its root objects, an object owns its children and its components.
// Code outside the tree holds Ref<SceneObject> (or Ref<T> for components), never owning pointers.
// Destroy() is deferred to the end of the frame; until then the object stays valid.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class Component;
class Scene;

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
    // A descendant by relative path "A/B/C" (names may contain spaces), inactive ones included.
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
    // Attaches a component created elsewhere (the scene loader); Awake/OnEnable run if active.
    Component* Attach(std::unique_ptr<Component> component);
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
    // Keeps the object (a root, or it is made one) alive across scene loads.
    static void DontDestroyOnLoad(SceneObject* object);

    // The first object at `path` in the loaded scenes, active in hierarchy only (the usual rule).
    static SceneObject* Find(std::string_view path);
    // The first active object with `tag`, or null.
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);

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

}  // namespace kv
