// Scenes and prefabs as JSON (comments allowed), built into live objects.
//
// Scene file:  {"name": "01 MAIN MENU", "objects": [OBJECT, ...]}
// OBJECT:      {"name": "Door", "active": true, "tag": "Untagged", "layer": "Interact" | 6,
//               "position": [x, y, z], "rotation": [x, y, z] (Euler degrees) | [x, y, z, w],
//               "scale": [x, y, z],
//               "components": [{"type": "DoorController", "enabled": true, "openSpeed": 2, ...}],
//               "children": [OBJECT, ...]}
// Interface:   below an object carrying a Canvas, every object is on the "UI" layer and gets a
//              RectTransform unless it says otherwise (its own "layer", its own RectTransform
//              entry, which then carries the rectangle's fields). The Canvas object is on "UI" too.
// Prefab use:  {"prefab": "Wardrobe", "name": "Wardrobe 2", "position": [...],
//               "parameters": {"digit": "6"},
//               "overrides": {"Door": {"active": false,
//                                      "components": {"DoorController": {"openSpeed": 3},
//                                                    "AudioSource[1]": {"volume": 0.4}}}},
//               "children": [OBJECT, ...]}   // appended to the prefab's own
//              An override's "Type" changes the object's first component of that type (added if
//              absent), "Type[1]" the second (which must exist); a list appends components.
// Prefab file: one OBJECT, which may declare parameters with defaults: "parameters": {"digit": "0"}.
//              In it, a string "$digit" is replaced by the instance's value (of any kind: a number
//              stays a number) and "${digit}" inside a longer string by its text ("Key ${digit}").
// References:  scene paths from the scene root; "./A/B" below the prefab instance that holds the
//              reference, or outside prefabs below the object that holds it ("." is that object).
// Field values: see Fields.h; assets are names; layer masks are lists of layer names.
//
// Every content error names "file: object path: Type.field: message". Data of the wrong kind or
// shape refuses the whole scene (Prepare logs every error and returns null), never a crash: a
// value of the wrong type, a non-string name, objects nested deeper than 100 levels (JSON deeper
// than 256), more than 100,000 objects. Well-formed data that names something absent (an object
// path, asset, component type, field or prefab) is logged and the rest is built, the field keeping
// its default. Check() collects every error of a scene without logging, and on request warnings
// (two objects of one parent with the same name: a path finds only the first).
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
    struct Source {
        std::string text;
        std::string file;
    };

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

    // Builds the scene aside (nothing runs) and returns every error found, in order; `warnings`
    // receives what is legal but likely a mistake.
    std::vector<std::string> Check(const std::string& name, std::vector<std::string>* warnings = nullptr);

    // A load logs this many of a scene's errors, then their count.
    static constexpr size_t kMaxLoggedErrors = 50;

    // The source a scene was added from; null if there is none.
    const Source* FindScene(const std::string& name) const {
        auto it = scenes_.find(name);
        return it == scenes_.end() ? nullptr : &it->second;
    }

    // Objects created per Step() of a background load.
    void SetObjectsPerStep(int count) { objectsPerStep_ = count; }

private:
    friend class JsonScenePreparation;
    AssetCatalog* catalog_;
    std::map<std::string, Source> scenes_;
    std::map<std::string, Source> prefabs_;
    // Each scene's malformed-data errors (empty: loadable), found at its first load; the data does
    // not change once added.
    std::map<std::string, std::vector<std::string>> verdicts_;
    int objectsPerStep_ = 256;
};

}  // namespace kv
