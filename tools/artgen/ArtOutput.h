// Where generated files go and the manifest that lists them. Recipes on two threads write through
// one ArtOutput; the manifest is sorted by path when written, so its bytes do not depend on timing.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tools/artgen/Image.h"

namespace kv::artgen {

class Clip;

enum class AssetKind { Texture, Sprite, Clip, Font, Page, Icon };

const char* AssetKindName(AssetKind kind);

struct ManifestEntry {
    AssetKind kind;
    std::string name;     // the game's name of the asset, verbatim (may hold spaces and brackets)
    std::string relPath;  // relative to the output folder, '/' separated
    double seconds = 0;   // clips only
    bool loops = false;   // clips only
};

class ArtOutput {
public:
    explicit ArtOutput(std::string rootDir) : root(std::move(rootDir)) {}

    const std::string& Root() const { return root; }

    void Texture(const std::string& name, const Image& image);
    void Sprite(const std::string& name, const Image& image);
    void Sound(const std::string& name, const Clip& clip);
    // Any other file: `relPath` under the root, listed under `kind` with `name`.
    void Bytes(AssetKind kind, const std::string& name, const std::string& relPath,
               const std::vector<std::uint8_t>& bytes);

    // Records a recipe's failure (bad or missing input data); Finish then reports failure.
    void Fail(const std::string& message);

    // Writes manifest.txt; false when a file could not be written at any point.
    bool Finish();
    std::vector<ManifestEntry> Entries() const;
    const std::vector<std::string>& Errors() const { return errors; }

private:
    void Record(ManifestEntry entry, const std::vector<std::uint8_t>& bytes);

    std::string root;
    mutable std::mutex mutex;
    std::vector<ManifestEntry> entries;
    std::vector<std::string> errors;
};

}  // namespace kv::artgen
