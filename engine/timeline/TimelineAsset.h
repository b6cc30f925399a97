// An authored sequence kept as data, for timelines shared by name instead of written inline in a
// scene. Object paths inside it are resolved when a player binds it: "./A/B" below the player's
// object, anything else from the root of the player's scene; clips come from the catalog it was
// loaded with.
#pragma once

#include "engine/core/Asset.h"
#include "engine/timeline/TimelineData.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kv {

class TimelineAsset : public Asset {
public:
    static constexpr const char* kKindName = "TimelineAsset";

    TimelineAsset();
    ~TimelineAsset() override;

    // Null with `error` set if `text` is not a JSON object (comments allowed).
    static std::unique_ptr<TimelineAsset> Parse(const std::string& name, const std::string& text, AssetCatalog* catalog,
                                                std::string* error);

    // Builds the sequence for a player on `owner`. Unresolved references are reported in `errors`
    // ("Type.field: message") and left empty; the rest is kept.
    TimelineData Bind(SceneObject& owner, std::vector<std::string>* errors) const;

private:
    struct Parsed;
    std::unique_ptr<Parsed> parsed_;
    AssetCatalog* catalog_ = nullptr;
};

// The content loader's entry for timeline files (JSON text).
bool LoadTimelineAsset(const std::string& name, std::span<const uint8_t> bytes, AssetCatalog& catalog,
                       std::string* error);

}  // namespace kv
