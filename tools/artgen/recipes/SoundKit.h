// Shared helpers of the clip recipes.
#pragma once

#include <string>

#include "tools/artgen/ArtContext.h"
#include "tools/artgen/Dsp.h"

namespace kv::artgen {

inline constexpr int kRate = 22050;

// Normalises (peak -1.5 dBFS by default), softens the edges of a one-shot and writes the clip.
inline void Emit(ArtContext& ctx, const std::string& name, Clip& clip, float peakDb = -1.5f) {
    if (!clip.Loops()) clip.FadeEdges(0.002, 0.012);
    clip.Normalize(peakDb);
    ctx.out.Sound(name, clip);
}

inline Recipe ClipRecipe(const std::string& name, std::function<void(ArtContext&, const std::string&)> make) {
    return {"clip " + name, [name, make](ArtContext& ctx) { make(ctx, name); }};
}

}  // namespace kv::artgen
