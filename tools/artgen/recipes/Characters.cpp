#include "tools/artgen/ArtContext.h"

namespace kv::artgen {

void AddCharacterRecipes(std::vector<Recipe>&) {}

}  // namespace kv::artgen
