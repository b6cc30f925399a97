#include "tools/artgen/ArtContext.h"

namespace kv::artgen {

void AddTextureRecipes(std::vector<Recipe>&) {}

}  // namespace kv::artgen
