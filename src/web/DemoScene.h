// The stand-in scene the web build shows until the game's own scenes are packed: a foggy room
// with a turning, lit box, a flickering lamp, a green glow, a pane of glass and, when the data
// container carries a font, a line of world text. Built from JSON through the normal scene loader.
#pragma once

#include <string>

namespace kv {

class AssetCatalog;
class DataContainer;
class JsonSceneProvider;

inline constexpr const char* kDemoSceneName = "Engine Demo";

// Adds the demo's textures, materials and meshes to `catalog` (and a font from `container` if it
// has one), registers its two small components, and gives `provider` the scene.
void AddDemoScene(AssetCatalog& catalog, JsonSceneProvider& provider, const DataContainer* container);

}  // namespace kv
