// A lamp's glowing part that follows its light: the renderer on this object gets its own copy of
// its material, whose emission (or colour, for an unlit material) is scaled each frame by the
// light's intensity over its base intensity. A light switched off or at 0 leaves the bulb dark; a
// light above its base makes it glow up to `maxGlow` times its authored emission.
//
// The light is `targetLight`, or else the first light found in this object's subtree, then its
// parent's, and so on up (a lamp's bulb and its light are usually siblings or parent and child).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Light;
class Material;
}  // namespace kv

namespace kv::game {

class BulbGlow : public Component {
public:
    Ref<Light> targetLight;   // the light to follow; found nearby when empty
    float baseIntensity = 0;  // intensity at which the bulb shows its authored glow; 0: the light's at Awake
    float maxGlow = 1.5f;     // highest multiple of the authored glow

    static void Describe(Fields<BulbGlow>& f);

    void Awake() override;
    void OnEnable() override;

    // The glow the bulb shows for the light's present state, as a multiple of the authored one.
    float GlowFactor() const;

private:
    Routine FollowLight();
    void Apply();

    Material* ownMaterial = nullptr;  // this renderer's copy, owned by the renderer
    Color authoredGlow{0};            // emission (or colour when unlit) as authored
    float appliedFactor = -1;         // the factor last written, to skip unchanged frames
};

}  // namespace kv::game
