// The game's shared look: palette and the finishing passes (grain, vignette, glitch slices, glow)
// that make flat drawings read as the same worn, green-lit world.
#pragma once

#include <cstdint>
#include <string>

#include "tools/artgen/Font.h"
#include "tools/artgen/Image.h"
#include "tools/artgen/Rng.h"

namespace kv::artgen {

namespace palette {
inline constexpr Color kGreen = Color::Rgb(0.20f, 1.00f, 0.16f);      // the glow accent
inline constexpr Color kSickGreen = Color::Rgb(0.55f, 0.80f, 0.22f);  // stains, tints
inline constexpr Color kDeepGreen = Color::Rgb(0.02f, 0.16f, 0.04f);
inline constexpr Color kInk = Color::Rgb(0.05f, 0.06f, 0.055f);   // near-black backgrounds
inline constexpr Color kWhite = Color::Rgb(0.94f, 0.96f, 0.93f);  // interface type
inline constexpr Color kPaper = Color::Rgb(0.86f, 0.82f, 0.70f);
inline constexpr Color kRust = Color::Rgb(0.45f, 0.20f, 0.08f);
inline constexpr Color kBlood = Color::Rgb(0.55f, 0.04f, 0.03f);
inline constexpr Color kNameTint = Color::Rgb(0.777f, 1.0f, 0.752f);  // character name plates
}  // namespace palette

// Text drawn alone on a transparent image, padded by `pad` pixels; handy for effects and layout.
Image TextImage(const Font& font, const std::string& text, float size, Color color, float tracking = 0, int pad = 8);
// Adds monochrome film grain of strength `amount` to opaque pixels.
void Grain(Image& image, std::uint64_t seed, float amount);
// Darkens towards the corners by up to `strength`.
void Vignette(Image& image, float strength);
// Shifts random horizontal slices sideways (digital tearing), keeping transparency.
void GlitchSlices(Image& image, std::uint64_t seed, int slices, float maxShift);
// Blurred, tinted copy of the image's alpha under itself: a soft glow of `radius` pixels.
void AddGlow(Image& image, Color color, int radius, float strength = 1);
// Horizontal scan lines of `period` pixels, darkening opaque pixels by `depth`.
void ScanLines(Image& image, int period, float depth);
// Rounds every channel to `levels` steps: smooth washes then compress to a fraction of their size
// with no visible change under text and noise-free shading.
void Posterize(Image& image, int levels);
// Grime: irregular darker blotches from fractal noise, seeded, at `scale` pixels per feature.
void Grime(Image& image, std::uint64_t seed, float scale, float amount, Color tint = Color::Rgb(0.1f, 0.09f, 0.05f));

}  // namespace kv::artgen
