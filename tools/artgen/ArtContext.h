// What every recipe gets: the output, the faces to draw text with, and the data folder of the art
// (names list, hint contents). A recipe is one named job; jobs are independent of each other, so
// they may run on any thread in any order and still give the same files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/ArtOutput.h"
#include "tools/artgen/Font.h"

namespace kv::artgen {

struct ArtFonts {
    Font display;     // condensed capitals for titles and big words (drawn into pictures only)
    Font ui;          // the plain interface face
    Font uiBold;      // its bold cut
    Font typewriter;  // papers, notes and ending lines
};

struct ArtContext {
    ArtOutput& out;
    const ArtFonts& fonts;
    std::string assetsDir;  // Assets/Art
};

struct Recipe {
    std::string label;  // for progress output and errors
    std::function<void(ArtContext&)> make;
};

// Font files copied into the data, and the faces the recipes draw with. Debian font packages.
struct FontSource {
    const char* name;  // file name in fonts/ without extension (runtime faces only)
    const char* path;
    const char* package;
};
const std::vector<FontSource>& RuntimeFonts();
// Loads the drawing faces; false with a message naming the missing package.
bool LoadArtFonts(ArtFonts& fonts, std::string& error);

void AddPageRecipes(std::vector<Recipe>& recipes);
void AddFontRecipes(std::vector<Recipe>& recipes);
void AddTextureRecipes(std::vector<Recipe>& recipes);
void AddSpriteRecipes(std::vector<Recipe>& recipes);
void AddCharacterRecipes(std::vector<Recipe>& recipes);
void AddHintRecipes(std::vector<Recipe>& recipes);
void AddSoundRecipes(std::vector<Recipe>& recipes);
void AddMusicRecipes(std::vector<Recipe>& recipes);

// Every recipe in a fixed order.
std::vector<Recipe> AllRecipes();

// Runs every recipe into `outDir` on up to `threads` threads and writes the manifest. Returns false
// and fills `errors` when a font is missing or a file could not be written.
bool GenerateAll(const std::string& outDir, const std::string& assetsDir, int threads,
                 std::vector<std::string>& errors);

}  // namespace kv::artgen
