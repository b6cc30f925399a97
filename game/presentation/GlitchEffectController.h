// Thin horizontal bars that jitter over the screen (the intro's glitch). At Start every bar gets a
// home in an area of `areaWidth` × `areaHeight` centred on its anchor, now and then (chance
// `clusterChance`) close to the previous bar's home; then every `updateInterval` seconds of scaled
// time each bar jumps around its home with a random width (height 5) and opacity, for as long as
// this object is active. Updates are made in place; nothing is allocated per update.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace kv {
class Image;
class RectTransform;
}  // namespace kv

namespace kv::game {

class GlitchEffectController : public Component {
public:
    std::vector<Ref<Image>> glitchLines;  // the bars; missing entries are skipped
    float areaWidth = 1920;               // canvas units, centred on the anchor
    float areaHeight = 1080;              // canvas units
    float updateInterval = 0.03f;         // seconds between jitter updates
    float moveRange = 25;                 // jitter amplitude, canvas units
    float alphaMin = 0.2f;                // lowest bar opacity
    float alphaMax = 0.8f;                // highest bar opacity
    float widthMin = 100;                 // shortest bar, canvas units
    float widthMax = 1000;                // longest bar, canvas units
    float clusterChance = 0.05f;          // chance that a home lies near the previous bar's, 0 to 1

    static void Describe(Fields<GlitchEffectController>& f);

    void Start() override;

    // Each bar's home, in list order (for checks and debug drawing).
    const std::vector<Vec2>& BasePositions() const { return basePositions; }

private:
    void ChooseHomes();
    Vec2 RandomPointInArea() const;
    void Jitter();
    Routine JitterLoop();

    std::vector<Ref<RectTransform>> rects;  // the bars' rectangles, in list order (null: skipped)
    std::vector<Vec2> basePositions;        // each bar's home, in list order
};

}  // namespace kv::game
