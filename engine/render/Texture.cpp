/*
 * Holds a picture as encoded file bytes, decoded RGBA pixels, or both. Load keeps the bytes and
 * the size read from the header, and Decode fills the pixels from them when Pixels or WritePixels
 * needs them. SetPixels and WritePixels discard the bytes, since the pixels then no longer match
 * the file, and raise the version so that a GPU copy can be seen to be stale.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

namespace kv {

Texture::~Texture() { RenderBackend::ReleaseTexture(*this); }

bool Texture::Load(std::span<const uint8_t> encoded, std::string* error) {
    // stb_image takes the length as an int, so larger input is refused before the casts below.
    if (encoded.empty() || encoded.size() > static_cast<size_t>(INT32_MAX)) {
        if (error) *error = "texture: no picture data";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels) || w <= 0 ||
        h <= 0) {
        if (error) *error = std::string("texture: cannot decode picture (") + stbi_failure_reason() + ")";
        return false;
    }
    // Clears the old picture and raises the version. It also zeroes the size and drops encoded_,
    // so it must run before those are set.
    SetPixels(0, 0, {});
    width_ = w;
    height_ = h;
    // From pointers: a plain memory copy, which element-wise iterators may not become.
    encoded_.assign(encoded.data(), encoded.data() + encoded.size());
    return true;
}

void Texture::Decode() const {
    if (!pixels_.empty() || encoded_.empty()) return;
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load_thread(1);  // bottom row first, as GL samples it
    stbi_uc* data = stbi_load_from_memory(encoded_.data(), static_cast<int>(encoded_.size()), &w, &h, &channels, 4);
    if (!data || w != width_ || h != height_) {
        Log::Error("[Render] texture \"" + Name() + "\": cannot decode picture (" +
                   (data ? std::string("size changed") : std::string(stbi_failure_reason())) + ")");
        stbi_image_free(data);
        // Pixels of the full size keep the buffer in step with width_ and height_. Being
        // non-empty, they also stop Decode from trying, and logging, again on the next call.
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
        opaque_ = 0;
        return;
    }
    pixels_.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    if (opaque_ < 0) {
        opaque_ = 1;
        for (size_t i = 3; i < pixels_.size() && opaque_; i += 4) opaque_ = pixels_[i] == 255;
    }
}

const std::vector<uint8_t>& Texture::Pixels() const {
    Decode();
    return pixels_;
}

bool Texture::IsOpaque() const {
    if (opaque_ < 0) Decode();
    return opaque_ == 1;
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Pixels that do not fit the size give an empty picture: 2 x 2 needs exactly 16 bytes.
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        width = height = 0;
        rgba.clear();
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    encoded_ = {};
    opaque_ = !pixels_.empty();
    for (size_t i = 3; i < pixels_.size() && opaque_; i += 4) opaque_ = pixels_[i] == 255;
    ++version_;
}

void Texture::DropCpuCopy() {
    if (!encoded_.empty()) pixels_ = {};
}

void Texture::WritePixels(int x, int y, int width, int height, std::span<const uint8_t> rgba) {
    if (rgba.size() < static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4) return;
    // Decoding must come before the file bytes go, or the part outside the rectangle would be
    // lost.
    Decode();
    encoded_ = {};  // written: these pixels are the picture now
    if (pixels_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) return;
    for (int row = 0; row < height; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        // Cuts the row to the picture. With x = -2, width = 5 and a picture 10 wide, x0 is 0 and
        // x1 is 3, and the source starts 2 pixels into its row.
        int x0 = std::max(x, 0), x1 = std::min(x + width, width_);
        if (x1 <= x0) continue;
        const uint8_t* from = &rgba[(static_cast<size_t>(row) * width + (x0 - x)) * 4];
        std::memcpy(&pixels_[(static_cast<size_t>(ty) * width_ + x0) * 4], from, static_cast<size_t>(x1 - x0) * 4);
        for (int k = 0; k < x1 - x0 && opaque_; ++k) opaque_ = from[k * 4 + 3] == 255;
    }
    ++version_;
}

Texture* Texture::White() {
    static Texture* white = [] {
        auto* t = new Texture();  // lives for the whole process
        t->SetName("white");
        t->SetPixels(1, 1, {255, 255, 255, 255});
        t->filter = TextureFilter::Point;
        return t;
    }();
    return white;
}

}  // namespace kv
