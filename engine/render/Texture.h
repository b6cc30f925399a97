// Texture: an RGBA8 picture on the CPU, mirrored to the GPU on first use in the web build.
//
// Pixels are stored bottom row first (GL order): pixel (0, 0) is the picture's bottom-left corner,
// so uv (0, 0) samples the bottom-left. Load() flips PNG rows accordingly.
// Changing the pixels (SetPixels, WritePixels) marks the texture dirty; the renderer re-uploads it
// before its next use. Headless builds never upload and never touch GL.
#pragma once

#include "engine/core/Asset.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kv {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture : public Asset {
public:
    static constexpr const char* kKindName = "texture";

    Texture() = default;
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Takes a PNG (or any format stb_image reads). The header is checked and the size read now;
    // the pixels are decoded when first asked for (Pixels(), IsOpaque(), the renderer's upload), so
    // a scene's pictures do not all sit decoded in memory at once. False and *error when the
    // header is not a picture's. A body that later fails to decode leaves an empty picture (one
    // error line).
    bool Load(std::span<const uint8_t> encoded, std::string* error);
    // Takes `rgba` (width * height * 4 bytes, bottom row first).
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // Overwrites a sub-rectangle (bottom row first); the rest is kept. Out-of-range parts are cut.
    void WritePixels(int x, int y, int width, int height, std::span<const uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Width * Height * 4 bytes, bottom row first; decodes a loaded picture if needed.
    const std::vector<uint8_t>& Pixels() const;
    // Every pixel has full alpha (false for an empty texture). Drawn over everything, it hides
    // what is behind it.
    bool IsOpaque() const;

    TextureFilter filter = TextureFilter::Trilinear;  // trilinear builds mipmaps on the GPU
    TextureWrap wrap = TextureWrap::Repeat;

    // --- renderer side (web build); opaque to everyone else
    uint32_t gpuId = 0;  // GL texture name, 0 until uploaded
    uint32_t uploadedVersion = 0;
    uint32_t Version() const { return version_; }
    // A picture from Load() is never written again, so once on the GPU its decoded copy is only
    // memory: the web renderer drops it after the upload (a later Pixels() decodes it again from
    // the kept file bytes). SetPixels and WritePixels make a texture keep its pixels.
    bool CpuCopyDroppable() const { return !encoded_.empty(); }
    void DropCpuCopy();

    // A 1 x 1 opaque white texture shared by untextured draws.
    static Texture* White();

private:
    int width_ = 0;
    int height_ = 0;
    void Decode() const;

    mutable std::vector<uint8_t> pixels_;
    std::vector<uint8_t> encoded_;  // the picture's file bytes while its pixels may be decoded later
    uint32_t version_ = 1;
    mutable int opaque_ = -1;  // -1: not known until decoded
};

}  // namespace kv
