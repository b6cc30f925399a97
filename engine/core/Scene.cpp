/*
 * Keeps a scene's root objects in a list that owns them, and answers path and count queries by
 * walking down from those roots.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <functional>

namespace kv {

// Defined here because destroying the roots needs the complete SceneObject, which the header only
// declares.
Scene::~Scene() = default;

SceneObject* Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    SceneObject* raw = object.get();
    roots_.push_back(std::move(object));
    raw->SetScene(this);
    return raw;
}

// Ownership passes back to the caller; null when the object is not a root here.
std::unique_ptr<SceneObject> Scene::RemoveRoot(SceneObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& r) { return r.get() == object; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

SceneObject* Scene::FindPath(std::string_view path) const { return FindPathIn(roots_, path, false); }

size_t Scene::ObjectCount() const {
    size_t count = 0;
    std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
        ++count;
        for (auto& c : o.Children()) visit(*c);
    };
    for (auto& r : roots_) visit(*r);
    return count;
}

}  // namespace kv
