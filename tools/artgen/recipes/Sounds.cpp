#include "tools/artgen/ArtContext.h"

namespace kv::artgen {

void AddSoundRecipes(std::vector<Recipe>&) {}

}  // namespace kv::artgen
