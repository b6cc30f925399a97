// A loaded scene: a name, its build index and the root objects it owns.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kv {

class SceneObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }

    // Takes a root object. The object is not activated here: the caller decides when.
    SceneObject* AddRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> RemoveRoot(SceneObject* object);
    // A root or descendant by path "Root/Child", inactive ones included; names may contain "/"
    // (see SceneObject::FindChild).
    SceneObject* FindPath(std::string_view path) const;
    size_t ObjectCount() const;
    // A live scene's objects take part in the frame; a scene being built is not live yet.
    bool IsLive() const { return live_; }
    void SetLive(bool live) { live_ = live; }

private:
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace kv
