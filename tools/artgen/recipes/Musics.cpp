/*
 * Adds no recipes: the function leaves the list it is given untouched.
 */
#include "tools/artgen/ArtContext.h"

namespace kv::artgen {

void AddMusicRecipes(std::vector<Recipe>&) {}

}  // namespace kv::artgen
