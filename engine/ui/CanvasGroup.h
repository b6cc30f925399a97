// CanvasGroup: an opacity group. Its alpha multiplies the drawn colour of every graphic on its
// object and below; interactable = false makes the selectables below it non-interactable, and
// blocksRaycasts = false lets the pointer pass through everything below it. Nested groups
// multiply, up to a group that ignores its parents. A disabled group has no effect.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {

class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Describe(Fields<CanvasGroup>& f);

    float Alpha() const { return Clamp01(alpha_); }
    void SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

    // The combined effect of the groups on `object` and its ancestors.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const SceneObject& object);

private:
    float alpha_ = 1;
};

}  // namespace kv
