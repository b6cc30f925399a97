// Scenes and prefabs as JSON (comments allowed), built into live objects.
//
// Scene file:  {"name": "01 MAIN MENU", "objects": [OBJECT, ...]}
// OBJECT:      {"name": "Door", "active": true, "tag": "Untagged", "layer": "Interact" | 6,
//               "position": [x, y, z], "rotation": [x, y, z] (Euler degrees) | [x, y, z, w],
//               "scale": [x, y, z],
//               "components": [{"type": "DoorController", "enabled": true, "openSpeed": 2, ...}],
//               "children": [OBJECT, ...]}
// Prefab use:  {"prefab": "Wardrobe", "name": "Wardrobe 2", "position": [...],
//               "overrides": {"Door": {"active": false,
//                                      "components": {"DoorController": {"openSpeed": 3}}}},
//               "children": [OBJECT, ...]}   // appended to the prefab's own
// Prefab file: one OBJECT. Inside a prefab, "./A/B" refers to a path below the instance's root.
// Field values: see Fields.h; object references are scene paths, assets are names.
//
// Content errors never stop a load: each is logged as "file: object path: Type.field: message"
// and the field keeps its default. Check() collects every error of a scene without logging.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Runtime.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv {

class JsonSceneProvider : public SceneProvider {
public:
    explicit JsonSceneProvider(AssetCatalog* catalog = &AssetCatalog::Global()) : catalog_(catalog) {}

    // `file` names the source in error messages.
    void AddScene(const std::string& name, std::string text, std::string file);
    void AddPrefab(const std::string& name, std::string text, std::string file);
    bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    std::vector<std::string> SceneNames() const;

    std::unique_ptr<ScenePreparation> Prepare(const std::string& name) override;
    bool HasPrefab(const std::string& name) const override { return prefabs_.count(name) != 0; }
    // A prefab instance built alone: "./" references resolve inside it; content errors are logged.
    std::unique_ptr<SceneObject> BuildPrefab(const std::string& name) override;

    // Builds the scene aside (nothing runs) and returns every error found, in order.
    std::vector<std::string> Check(const std::string& name);

    // Objects created per Step() of a background load.
    void SetObjectsPerStep(int count) { objectsPerStep_ = count; }

    struct Source {
        std::string text;
        std::string file;
    };

private:
    friend class JsonScenePreparation;
    AssetCatalog* catalog_;
    std::map<std::string, Source> scenes_;
    std::map<std::string, Source> prefabs_;
    int objectsPerStep_ = 256;
};

}  // namespace kv
