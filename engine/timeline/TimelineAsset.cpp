/*
 * Keeps a timeline as parsed JSON and turns it into TimelineData on demand. Loading checks only
 * that the text is a JSON object; object and asset names are looked up in Bind, through a context
 * built around the given owner, so one asset can serve several players.
 */
#include "engine/timeline/TimelineAsset.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <nlohmann/json.hpp>

namespace kv {

struct TimelineAsset::Parsed {
    Json doc;
};

namespace {

class BindContext : public LoadContext {
public:
    BindContext(SceneObject& owner, AssetCatalog* catalog, std::vector<std::string>* errors)
        : owner_(owner), catalog_(catalog), errors_(errors) {}

    // "." is the owner itself, "./A/B" is searched below it, and "A/B" goes to the owner's scene,
    // giving null when it has none.
    SceneObject* FindObject(std::string_view path) override {
        if (path == ".") return &owner_;
        if (path.substr(0, 2) == "./") return owner_.FindChild(path.substr(2));
        Scene* scene = owner_.GetScene();
        return scene ? scene->FindPath(path) : nullptr;
    }
    Asset* FindAsset(const std::type_info& kind, std::string_view name) override {
        return catalog_ ? catalog_->Find(kind, name) : nullptr;
    }
    void Error(std::string message) override {
        if (errors_) errors_->push_back(std::move(message));
    }

private:
    SceneObject& owner_;
    AssetCatalog* catalog_;
    std::vector<std::string>* errors_;
};

}  // namespace

// Defaulted here, where Parsed is complete, because unique_ptr needs the full type to delete it.
TimelineAsset::TimelineAsset() = default;
TimelineAsset::~TimelineAsset() = default;

std::unique_ptr<TimelineAsset> TimelineAsset::Parse(const std::string& name, const std::string& text,
                                                    AssetCatalog* catalog, std::string* error) {
    // With exceptions off, bad JSON comes back as a discarded value, tested next.
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = "timeline \"" + name + "\": not a JSON object";
        return nullptr;
    }
    auto asset = std::make_unique<TimelineAsset>();
    asset->SetName(name);
    asset->parsed_ = std::make_unique<Parsed>();
    asset->parsed_->doc = std::move(doc);
    // Held as a raw pointer and used again by later Bind calls, so the catalog must outlive them.
    asset->catalog_ = catalog;
    return asset;
}

TimelineData TimelineAsset::Bind(SceneObject& owner, std::vector<std::string>* errors) const {
    TimelineData data;
    // An asset made without Parse holds no document and binds to an empty sequence.
    if (!parsed_) return data;
    BindContext ctx(owner, catalog_, errors);
    FieldCodec<TimelineData>::Read(parsed_->doc, data, ctx);
    return data;
}

bool LoadTimelineAsset(const std::string& name, std::span<const uint8_t> bytes, AssetCatalog& catalog,
                       std::string* error) {
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto asset = TimelineAsset::Parse(name, text, &catalog, error);
    if (!asset) return false;
    catalog.Add(std::move(asset));
    return true;
}

}  // namespace kv
