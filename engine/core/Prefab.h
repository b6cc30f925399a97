// A prefab reference as a component field: the prefab's name in scene data, e.g.
//   "letterPrefab": "Falling Letter"
// checked against the running scene provider's prefabs when the scene is read (scenecheck reports
// an unknown name like a broken object reference). Null or "" leaves it empty.
//
//   PrefabRef letterPrefab;                                   // f.Field("letterPrefab", ...)
//   SceneObject* letter = SceneObject::Instantiate(letterPrefab, position, rotation, parent);
#pragma once

#include "engine/core/Fields.h"

#include <string>

namespace kv {

struct PrefabRef {
    std::string name;  // empty: no prefab

    explicit operator bool() const { return !name.empty(); }
    bool operator==(const PrefabRef&) const = default;
};

template <>
struct FieldCodec<PrefabRef> {
    static bool Read(const Json& j, PrefabRef& out, LoadContext& ctx);
    static std::string Dump(const PrefabRef& value);      // the quoted name, or null
    static std::string JsonText(const PrefabRef& value);  // a JSON string, or null
    static std::string TypeName() { return "prefab"; }
};

}  // namespace kv
