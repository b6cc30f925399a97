/*
 * Keeps the tree of scene objects: who owns whom, which objects are active, and how objects are
 * found by path or tag. Ownership sits in one place at a time, either the parent's child list or a
 * scene's root list, while parent_ and scene_ are plain back pointers that must be updated with
 * each move. Building and reparenting follow the same order: link the object into the tree, set
 * its pose, then call PropagateActive, which refreshes the cached active flags and only then runs
 * component hooks. Destruction is not done here but handed to the Runtime as a request.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

namespace kv {

namespace Layers {
namespace {
// The index is the layer number. Slots without a name stay null, so both lookups below test for
// null before using an entry.
constexpr const char* kNames[32] = {"Default", "TransparentFX", "Ignore Raycast", "Player", "Water", "UI", "Interact"};
}
// Returns the slot whose name matches exactly, so "Interact" gives 6, and -1 for an unknown name.
int FromName(std::string_view name) {
    for (int i = 0; i < 32; ++i)
        if (kNames[i] && name == kNames[i]) return i;
    return -1;
}
// An unnamed or out-of-range layer gives an empty string, not null.
const char* Name(int layer) { return layer >= 0 && layer < 32 && kNames[layer] ? kNames[layer] : ""; }
}  // namespace Layers

namespace {

// Without a current Runtime this does nothing, so the tree can also be edited when none exists.
void MarkChanged() {
    if (Runtime::HasCurrent()) Runtime::Current().MarkHierarchyChanged();
}

// Collects the objects whose activeInHierarchy flips when `root` sees `parentActive`, setting the
// new flag as it goes, so every hook afterwards sees the finished hierarchy.
void CollectFlips(SceneObject& root, std::vector<SceneObject*>& flipped,
                  const std::function<bool(SceneObject&)>& computeAndSet) {
    bool was = root.ActiveInHierarchy();
    bool now = computeAndSet(root);
    // Descendants derive their flag from this one, so if it did not change the whole subtree is
    // skipped. A child that is itself switched off stays off when its parent comes on, and nothing
    // below it is touched.
    if (was == now) return;
    // Parents are listed before their children, which later becomes the order in which hooks run.
    flipped.push_back(&root);
    for (auto& child : root.Children()) CollectFlips(*child, flipped, computeAndSet);
}

// The object at `path` below `level` (a list of siblings). A name may itself contain "/", so at
// each level every sibling whose name the path continues with (up to a "/" or the end) is a
// candidate; the longest name is tried first, and a shorter one only if the longer leads nowhere.
// A trailing "/" names the object before it.
SceneObject* MatchPath(const std::vector<std::unique_ptr<SceneObject>>& level, std::string_view path, bool activeOnly) {
    SceneObject* single = nullptr;
    std::vector<SceneObject*> several;
    for (auto& o : level) {
        const std::string& name = o->Name();
        if (path.size() < name.size() || path.compare(0, name.size(), name) != 0) continue;
        // The name must end where a path segment ends: "Door" is a prefix of "Door2/Knob", but the
        // next character is "2", so it is no candidate.
        if (path.size() > name.size() && path[name.size()] != '/') continue;
        if (!single) {
            single = o.get();
            continue;
        }
        if (several.empty()) several.push_back(single);
        several.push_back(o.get());
    }
    if (!single) return nullptr;
    if (several.empty()) several.push_back(single);
    // The sort must be stable: siblings of equal name length keep their order in the list, so
    // among duplicates the first is tried first.
    std::stable_sort(several.begin(), several.end(),
                     [](SceneObject* a, SceneObject* b) { return a->Name().size() > b->Name().size(); });
    for (SceneObject* candidate : several) {
        size_t length = candidate->Name().size();
        // Skips the name and the slash after it: for path "A/B/C" and name "A/B", length is 3 and
        // the rest is "C". With a trailing slash, length + 1 equals the path size, which substr
        // accepts and answers with an empty view.
        std::string_view rest = length < path.size() ? path.substr(length + 1) : std::string_view{};
        SceneObject* found = rest.empty() ? candidate : MatchPath(candidate->Children(), rest, activeOnly);
        // With activeOnly, an inactive match does not end the search; the next candidate, perhaps
        // a sibling of the same name, gets its turn.
        if (found && (!activeOnly || found->ActiveInHierarchy())) return found;
    }
    return nullptr;
}

// The result says whether to go on, not whether something was visited. An inactive or destroyed
// object returns true, which skips its subtree but lets the walk continue with its siblings; false
// from a visit unwinds the whole walk.
bool WalkActive(SceneObject& o, const std::function<bool(SceneObject&)>& visit) {
    if (!o.ActiveInHierarchy() || o.IsDestroyed()) return true;
    if (!visit(o)) return false;
    // Index loop: a visit never changes the tree, but stay safe against reallocation anyway.
    for (size_t i = 0; i < o.Children().size(); ++i)
        if (!WalkActive(*o.Children()[i], visit)) return false;
    return true;
}

}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {
    handle_ = HandleRegistry::Acquire(this);
}

SceneObject::~SceneObject() {
    // Children and components go first, while this object is still whole.
    children_.clear();
    components_.clear();
    // Released last, so the handle is still registered while the destructors of children and
    // components run.
    HandleRegistry::Release(handle_);
}

// Links the object and its subtree into the tree but runs no hooks; the caller must follow with
// PropagateActive. With no parent it becomes a root of the active scene, or of the survivors if no
// scene is active.
SceneObject* SceneObject::Place(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    SceneObject* raw = object.get();
    if (parent) {
        parent->children_.push_back(std::move(object));
        raw->parent_ = parent;
        // The world transform depends on the parent, which has just changed.
        raw->transform_.MarkWorldStale();
        raw->SetScene(parent->scene_);
    } else {
        Runtime& rt = Runtime::Current();
        Scene* scene = rt.ActiveScene() ? rt.ActiveScene() : &rt.Survivors();
        scene->AddRoot(std::move(object));
    }
    MarkChanged();
    return raw;
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    SceneObject* raw = Place(std::make_unique<SceneObject>(std::move(name)), parent);
    raw->PropagateActive(parent ? parent->activeInHierarchy_ : true);
    return raw;
}

namespace {
// Returns null, after logging, for an empty reference, a missing provider or a prefab the provider
// cannot build.
std::unique_ptr<SceneObject> BuildPrefab(const PrefabRef& prefab) {
    if (!prefab) {
        Log::Error("SceneObject::Instantiate: the prefab reference is empty");
        return nullptr;
    }
    SceneProvider* provider = Runtime::Current().GetSceneProvider();
    std::unique_ptr<SceneObject> object = provider ? provider->BuildPrefab(prefab.name) : nullptr;
    if (!object) Log::Error("SceneObject::Instantiate: no prefab named \"" + prefab.name + "\"");
    return object;
}
}  // namespace

SceneObject* SceneObject::Instantiate(const PrefabRef& prefab, SceneObject* parent) {
    auto object = BuildPrefab(prefab);
    if (!object) return nullptr;
    SceneObject* raw = Place(std::move(object), parent);
    raw->PropagateActive(parent ? parent->activeInHierarchy_ : true);
    return raw;
}

SceneObject* SceneObject::Instantiate(const PrefabRef& prefab, Vec3 position, Quat rotation, SceneObject* parent) {
    auto object = BuildPrefab(prefab);
    if (!object) return nullptr;
    SceneObject* raw = Place(std::move(object), parent);
    // The pose is set after placing, because a world position only makes sense under the final
    // parent, and before activation, so that Awake and Enable hooks already see it.
    raw->transform_.SetPosition(position);
    raw->transform_.SetRotation(rotation);
    raw->PropagateActive(parent ? parent->activeInHierarchy_ : true);
    return raw;
}

void SceneObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "SceneObject::SetLayer: layer out of range");
    // Where asserts are compiled out, the value is clamped: 40 becomes 31, and -1, which FromName
    // returns for an unknown name, becomes 0.
    layer_ = std::clamp(layer, 0, 31);
}

void SceneObject::SetScene(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetScene(scene);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Works in two passes: first all flags of the subtree are updated, then hooks run on the objects
// that flipped. If this object's own flag stays the same, nothing below can change and no hook
// runs.
void SceneObject::PropagateActive(bool parentActive) {
    std::vector<SceneObject*> flipped;
    auto compute = [](SceneObject& o) {
        bool parentOn = o.parent_ ? o.parent_->activeInHierarchy_ : true;
        // An object is active only if its parent is, it is switched on itself, and it belongs to a
        // live scene. The parent's flag is already new here, because the descent goes from top to
        // bottom.
        bool now = parentOn && o.activeSelf_ && o.scene_ && o.scene_->IsLive();
        o.activeInHierarchy_ = now;
        return now;
    };
    // The root of the change uses the caller's view of its parent.
    bool was = activeInHierarchy_;
    bool now = parentActive && activeSelf_ && scene_ && scene_->IsLive();
    activeInHierarchy_ = now;
    if (was == now) return;
    flipped.push_back(this);
    for (auto& child : children_) CollectFlips(*child, flipped, compute);
    MarkChanged();

    if (now) {
        for (SceneObject* o : flipped) {
            if (!o->activeInHierarchy_) continue;  // a hook switched it off again meanwhile
            // Index loop: a hook may add components.
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                // Tested before each component, since the hook of an earlier one may have switched
                // the object off; the remaining components are then not woken.
                if (!o->activeInHierarchy_) break;
                c->RunAwake();
                c->RunEnable();
            }
        }
    } else {
        for (SceneObject* o : flipped)
            for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->RunDisable();
    }
}

// Adds the component without running any hook. On an object that is not yet active,
// PropagateActive wakes it when the object's flag turns on.
Component* SceneObject::AttachDormant(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->object_ = this;
    components_.push_back(std::move(component));
    MarkChanged();
    return raw;
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    return AttachWithSetup(std::move(component), {});
}

Component* SceneObject::AttachWithSetup(std::unique_ptr<Component> component,
                                        const std::function<void(Component&)>& setup) {
    Component* raw = AttachDormant(std::move(component));
    // Runs before RunAwake, so the component wakes with its fields already set. On an inactive
    // object the wake-up waits for activation.
    if (setup) setup(*raw);
    if (activeInHierarchy_) {
        raw->RunAwake();
        raw->RunEnable();
    }
    return raw;
}

// Hands ownership to the caller: dropping the result destroys the object with its subtree. Null
// means the object was in no tree. No active flags change here, so a caller that links it in again
// must refresh them.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        assert(it != siblings.end() && "SceneObject: not among its parent's children");
        // Ownership is taken out before the erase, which would otherwise delete this object.
        auto owned = std::move(*it);
        siblings.erase(it);
        parent_ = nullptr;
        transform_.MarkWorldStale();
        return owned;
    }
    if (scene_) return scene_->RemoveRoot(this);
    return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Walks up from the new parent, which also catches an object being made its own parent. A
    // cycle would leave the subtree owning itself, cut off from its scene.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SceneObject::SetParent: an object cannot become its own descendant: " + Path());
            return;
        }
    // World values and the scene are read before detaching, while the old parent still counts.
    Vec3 worldPos = transform_.Position();
    Quat worldRot = transform_.Rotation();
    Vec3 worldScale = transform_.LossyScale();
    Scene* scene = scene_;
    auto owned = DetachFromParent();
    if (!owned) return;  // not in any tree: nothing owns it, leave it alone
    if (parent) {
        parent->children_.push_back(std::move(owned));
        parent_ = parent;
        transform_.MarkWorldStale();
        SetScene(parent->scene_);
    } else if (scene) {
        scene->AddRoot(std::move(owned));
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        Vec3 parentScale = parent ? parent->transform_.LossyScale() : Vec3{1};
        // The local scale is the world scale divided by the parent's: 2 under a parent of 4 gives
        // 0.5. The lower bound keeps a parent scale of zero from causing a division by zero.
        transform_.SetLocalScale(worldScale / glm::max(parentScale, Vec3{1e-6f}));
    }
    PropagateActive(parent ? parent->activeInHierarchy_ : true);
    // PropagateActive reports a change only when the active flag flips, so a plain move must be
    // reported here.
    MarkChanged();
}

size_t SceneObject::SiblingIndex() const {
    // An object in no tree falls back to its own children, where it cannot be found, so the result
    // is 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->Roots() : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    if (!parent_) return;  // root order is the scene file's
    auto& list = parent_->children_;
    size_t current = SiblingIndex();
    auto owned = std::move(list[current]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(current));
    // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C. An index
    // past the end puts the object last.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    MarkChanged();
}

// Finds inactive objects too, and an empty path means this object itself.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    if (path.empty()) return const_cast<SceneObject*>(this);
    return MatchPath(children_, path, false);
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

// Only files a request with the Runtime; an object already marked as pending is ignored.
void SceneObject::Destroy(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    Runtime::Current().RequestDestroy(object);
}

void SceneObject::Destroy(Component* component) {
    if (!component) return;
    Runtime::Current().RequestDestroy(component);
}

void SceneObject::Destroy(SceneObject* object, float delaySeconds) {
    if (!object || object->destroyPending_) return;
    Runtime::Current().RequestDestroy(object, delaySeconds);
}

void SceneObject::Destroy(Component* component, float delaySeconds) {
    if (!component) return;
    Runtime::Current().RequestDestroy(component, delaySeconds);
}

void SceneObject::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    Runtime& rt = Runtime::Current();
    // Only a root can be moved to the survivors, so a child is first taken out of its parent,
    // keeping its world pose. Its own children come along.
    if (object->parent_) object->SetParent(nullptr, true);
    if (object->scene_ == &rt.Survivors()) return;
    Scene* from = object->scene_;
    if (!from) return;
    auto owned = from->RemoveRoot(object);
    if (!owned) return;
    rt.Survivors().AddRoot(std::move(owned));
    rt.MarkHierarchyChanged();
}

// One leading slash is optional. Unlike in FindChild, an empty path, or "/" alone, finds nothing.
SceneObject* FindPathIn(const std::vector<std::unique_ptr<SceneObject>>& roots, std::string_view path,
                        bool activeOnly) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    return MatchPath(roots, path, activeOnly);
}

namespace {
SceneObject* FindActive(const Scene& scene, std::string_view path) { return FindPathIn(scene.Roots(), path, true); }
}  // namespace

// The active scene takes precedence: a survivor is returned only if the path finds no active
// object there.
SceneObject* SceneObject::Find(std::string_view path) {
    Runtime& rt = Runtime::Current();
    if (rt.ActiveScene())
        if (SceneObject* o = FindActive(*rt.ActiveScene(), path)) return o;
    return FindActive(rt.Survivors(), path);
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    Runtime::Current().ForEachObject([&](SceneObject& o) {
        // The visit cannot be stopped early, so the test on found keeps the first match while the
        // remaining objects go by.
        if (!found && o.ActiveInHierarchy() && !o.destroyPending_ && o.tag_ == tag) found = &o;
    });
    return found;
}

// Survivors come before the active scene here, the reverse of Find. A visit that returns false
// ends the walk over both.
void SceneObject::VisitActive(const std::function<bool(SceneObject&)>& visit) {
    if (!Runtime::HasCurrent()) return;
    Runtime& rt = Runtime::Current();
    for (size_t i = 0; i < rt.Survivors().Roots().size(); ++i)
        if (!WalkActive(*rt.Survivors().Roots()[i], visit)) return;
    if (Scene* scene = rt.ActiveScene())
        for (size_t i = 0; i < scene->Roots().size(); ++i)
            if (!WalkActive(*scene->Roots()[i], visit)) return;
}

bool SceneObject::IsLiveComponent(const Component& component) { return component.IsActiveAndEnabled(); }

// Applies the same test as FindWithTag but keeps each match, in visiting order; the list is empty
// if there is none.
std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    Runtime::Current().ForEachObject([&](SceneObject& o) {
        if (o.ActiveInHierarchy() && !o.destroyPending_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

}  // namespace kv
