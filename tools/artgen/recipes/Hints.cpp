#include "tools/artgen/ArtContext.h"

namespace kv::artgen {

void AddHintRecipes(std::vector<Recipe>&) {}

}  // namespace kv::artgen
