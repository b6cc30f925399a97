/*
 * Turns finished art into files below the output root and keeps the list the manifest is written
 * from. The typed calls choose a path, encode the data and hand both to Record, which writes the
 * file and notes the entry or an error. Recipes may call in from several threads: one mutex guards
 * the two lists, while encoding and file access run outside it. Finish belongs at the very end,
 * when no recipe is still recording.
 */
#include "tools/artgen/ArtOutput.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/artgen/Clip.h"
#include "tools/artgen/PngWriter.h"

namespace kv::artgen {
namespace {

// libvorbis's quality scale. At 0.4 (about 50 kbit/s for the game's 22 kHz mono clips, a seventh
// of their PCM) the music's pads and the quiet room tones stay free of the swishing that lower
// settings add.
constexpr float kClipQuality = 0.4f;

}  // namespace

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Texture: return "texture";
        case AssetKind::Sprite: return "sprite";
        case AssetKind::Clip: return "clip";
        case AssetKind::Font: return "font";
        case AssetKind::Page: return "page";
        case AssetKind::Icon: return "icon";
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn when a
    // new kind is not handled.
    return "?";
}

void ArtOutput::Texture(const std::string& name, const Image& image) {
    Record({AssetKind::Texture, name, "textures/" + name + ".png"}, EncodePng(image));
}

void ArtOutput::Sprite(const std::string& name, const Image& image) {
    Record({AssetKind::Sprite, name, "sprites/" + name + ".png"}, EncodePng(image));
}

void ArtOutput::Sound(const std::string& name, const Clip& clip) {
    Record({AssetKind::Clip, name, "audio/" + name + ".ogg", clip.Seconds(), clip.Loops()},
           clip.EncodeVorbis(kClipQuality));
}

void ArtOutput::Bytes(AssetKind kind, const std::string& name, const std::string& relPath,
                      const std::vector<std::uint8_t>& bytes) {
    Record({kind, name, relPath}, bytes);
}

void ArtOutput::Record(ManifestEntry entry, const std::vector<std::uint8_t>& bytes) {
    // Two threads must not record the same relPath at once, since they would share one temporary
    // file.
    std::filesystem::path path = std::filesystem::path(root) / entry.relPath;
    std::error_code ec;
    // The result is not checked here: if the folder is missing, opening the temporary file fails
    // and that gets reported.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Write to a temporary name and rename, so an interrupted run never leaves a half file behind
    // under the real name; an unchanged file is left untouched (its time stamp too).
    bool same = false;
    {
        // The inner scope closes the old file before the rename; some systems refuse to replace an
        // open one.
        std::ifstream old(path, std::ios::binary);
        if (old) {
            std::vector<char> have((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
            // Sizes are compared first so that std::equal cannot run past `bytes`. The cast
            // matters where char is signed: byte 0xFF reads as -1 and must compare as 255.
            same = have.size() == bytes.size() &&
                   std::equal(have.begin(), have.end(), bytes.begin(),
                              [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
        }
    }
    // Empty data counts as a failure, so an encoder that returns nothing ends up in the errors.
    bool ok = !bytes.empty();
    if (ok && !same) {
        std::filesystem::path tmp = path;
        tmp += ".tmp";
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Read after close, which flushes, so a full disk is noticed before the rename.
        ok = static_cast<bool>(out);
        if (ok) std::filesystem::rename(tmp, path, ec);
        ok = ok && !ec;
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (!ok) errors.push_back("cannot write " + path.string());
    // Listed even when the write failed; the error is what makes Finish return false.
    entries.push_back(std::move(entry));
}

void ArtOutput::Fail(const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex);
    errors.push_back(message);
}

std::vector<ManifestEntry> ArtOutput::Entries() const {
    std::lock_guard<std::mutex> lock(mutex);
    // Sorts a copy, leaving `entries` in recording order, which Finish depends on.
    std::vector<ManifestEntry> sorted = entries;
    std::sort(sorted.begin(), sorted.end(),
              [](const ManifestEntry& a, const ManifestEntry& b) { return a.relPath < b.relPath; });
    return sorted;
}

bool ArtOutput::Finish() {
    std::ostringstream text;
    text << "# kind\tname\tpath\tseconds\tloops\n";
    // Entries() takes and releases the lock by itself. Holding it around this loop would deadlock,
    // as the mutex is not recursive.
    for (const ManifestEntry& e : Entries()) {
        text << AssetKindName(e.kind) << '\t' << e.name << '\t' << e.relPath << '\t';
        if (e.kind == AssetKind::Clip) {
            char seconds[32];
            // A 1.5 s clip that does not loop gives "1.5000" and "once".
            std::snprintf(seconds, sizeof seconds, "%.4f", e.seconds);
            text << seconds << '\t' << (e.loops ? "loop" : "once");
        } else {
            text << "-\t-";
        }
        text << '\n';
    }
    std::string s = text.str();
    Record({AssetKind::Page, "manifest", "manifest.txt"}, std::vector<std::uint8_t>(s.begin(), s.end()));
    std::lock_guard<std::mutex> lock(mutex);
    // Works because Record has just appended the manifest as the last entry.
    entries.pop_back();  // the manifest does not list itself
    return errors.empty();
}

}  // namespace kv::artgen
