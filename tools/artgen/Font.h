// A TrueType/OpenType face loaded from a file and drawn with stb_truetype into an Image.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/Image.h"

struct stbtt_fontinfo;

namespace kv::artgen {

enum class Align { Left, Center, Right };

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads the file; false (with `error` set) when it is missing or not a font.
    bool Load(const std::string& path, std::string& error);
    bool Loaded() const { return loaded; }

    // Width in pixels of `text` (UTF-8) at `size` pixels per em-height, with extra `tracking` pixels
    // between letters.
    float Measure(const std::string& text, float size, float tracking = 0) const;
    // Draws `text` with its baseline at `baselineY`; `x` is the left edge, centre or right edge by `align`.
    void Draw(Image& target, const std::string& text, float x, float baselineY, float size, Color color,
              Align align = Align::Left, float tracking = 0) const;
    // Ascent (positive, above the baseline) in pixels at `size`.
    float Ascent(float size) const;
    // Height of capital letters in pixels at `size` (measured from "H").
    float CapHeight(float size) const;

private:
    std::vector<unsigned char> data;
    stbtt_fontinfo* info;
    bool loaded = false;
};

std::vector<char32_t> DecodeUtf8(const std::string& text);

}  // namespace kv::artgen
