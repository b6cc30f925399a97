/*
 * Reads a prefab name from scene JSON, checks it against the current runtime's scene provider, and
 * turns references back into text.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Runtime.h"

#include <nlohmann/json.hpp>

namespace kv {

bool FieldCodec<PrefabRef>::Read(const Json& j, PrefabRef& out, LoadContext& ctx) {
    // Cleared first, so null input and a failed read leave an empty reference instead of the
    // previous name.
    out = {};
    if (json::IsNull(j)) return true;
    std::string name;
    if (!json::GetString(j, name)) {
        ctx.Error("expected a prefab name, found " + json::Text(j));
        return false;
    }
    // Checked against the provider that will build it at run time (scenecheck runs the same one).
    SceneProvider* provider = Runtime::HasCurrent() ? Runtime::Current().GetSceneProvider() : nullptr;
    // Without a runtime or provider the name is accepted unchecked.
    if (!name.empty() && provider && !provider->HasPrefab(name)) {
        ctx.Error("no prefab named " + detail::Quote(name));
        return false;
    }
    out.name = std::move(name);
    return true;
}

std::string FieldCodec<PrefabRef>::Dump(const PrefabRef& value) {
    return value ? detail::Quote(value.name) : std::string("null");
}

std::string FieldCodec<PrefabRef>::JsonText(const PrefabRef& value) {
    return value ? Json(value.name).dump() : std::string("null");
}

}  // namespace kv
