#include "tools/artgen/ArtContext.h"

namespace kv::artgen {

void AddSpriteRecipes(std::vector<Recipe>&) {}

}  // namespace kv::artgen
