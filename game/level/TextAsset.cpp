/*
 * Copies a file's raw bytes into a new named text asset, hands its ownership to the catalog and
 * always reports success.
 */
#include "game/level/TextAsset.h"

#include <memory>

namespace kv::game {

bool LoadTextAsset(const std::string& name, std::span<const uint8_t> bytes, AssetCatalog& catalog,
                   std::string* /*error*/) {
    auto asset = std::make_unique<TextAsset>();
    asset->SetName(name);
    asset->text.assign(bytes.begin(), bytes.end());
    catalog.Add(std::move(asset));
    return true;
}

}  // namespace kv::game
