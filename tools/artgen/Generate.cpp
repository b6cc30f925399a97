#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "tools/artgen/ArtContext.h"

namespace kv::artgen {

const std::vector<FontSource>& RuntimeFonts() {
    static const std::vector<FontSource> fonts = {
        {"Display", "/usr/share/fonts/truetype/play/Play-Bold.ttf", "fonts-play"},
        {"Interface", "/usr/share/fonts/truetype/play/Play-Regular.ttf", "fonts-play"},
        {"Typewriter", "/usr/share/fonts/truetype/gnutypewriter/GNUTypewriter.ttf", "fonts-gnutypewriter"},
    };
    return fonts;
}

// Stops at the first face that fails and names the Debian package to install. Faces before it stay
// loaded.
bool LoadArtFonts(ArtFonts& fonts, std::string& error) {
    struct Face {
        Font* font;
        const char* path;
        const char* package;
    };
    const Face faces[] = {
        {&fonts.display, "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf", "fonts-bebas-neue"},
        {&fonts.ui, "/usr/share/fonts/truetype/play/Play-Regular.ttf", "fonts-play"},
        {&fonts.uiBold, "/usr/share/fonts/truetype/play/Play-Bold.ttf", "fonts-play"},
        {&fonts.typewriter, "/usr/share/fonts/truetype/gnutypewriter/GNUTypewriter.ttf", "fonts-gnutypewriter"},
    };
    for (const Face& face : faces) {
        std::string why;
        if (!face.font->Load(face.path, why)) {
            error = why + " (Debian package " + face.package + ")";
            return false;
        }
    }
    return true;
}

void AddFontRecipes(std::vector<Recipe>& recipes) {
    for (const FontSource& source : RuntimeFonts()) {
        recipes.push_back({std::string("font ") + source.name, [source](ArtContext& ctx) {
                               std::ifstream in(source.path, std::ios::binary);
                               std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                               std::istreambuf_iterator<char>());
                               ctx.out.Bytes(AssetKind::Font, source.name, std::string("fonts/") + source.name + ".ttf",
                                             bytes);
                           }});
    }
}

std::vector<Recipe> AllRecipes() {
    std::vector<Recipe> recipes;
    AddPageRecipes(recipes);
    AddFontRecipes(recipes);
    AddTextureRecipes(recipes);
    AddSpriteRecipes(recipes);
    AddCharacterRecipes(recipes);
    AddHintRecipes(recipes);
    AddSoundRecipes(recipes);
    AddMusicRecipes(recipes);
    return recipes;
}

bool GenerateAll(const std::string& outDir, const std::string& assetsDir, int threads,
                 std::vector<std::string>& errors) {
    ArtFonts fonts;
    std::string fontError;
    if (!LoadArtFonts(fonts, fontError)) {
        errors.push_back(fontError);
        return false;
    }
    ArtOutput out(outDir);
    ArtContext ctx{out, fonts, assetsDir};
    std::vector<Recipe> recipes = AllRecipes();
    // Jobs are taken from a shared counter; each job writes only its own files, so the order in which
    // the threads finish changes nothing in the output.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < recipes.size(); i = next++) recipes[i].make(ctx);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    bool ok = out.Finish();
    for (const std::string& e : out.Errors()) errors.push_back(e);
    return ok;
}

}  // namespace kv::artgen
