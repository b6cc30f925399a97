// Canvas: the root of an interface tree, drawn over the 3D scene and laid out on the 1080-unit
// reference canvas (see CanvasLayout.h). A Canvas below another one is only a grouping node of its
// parent's tree. Root canvases draw in increasing sortOrder (ties: scene order), so a higher order
// is on top and gets the pointer first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace kv {

class Canvas : public Component {
public:
    int sortOrder = 0;

    static void Describe(Fields<Canvas>& f);

    // No ancestor carries a Canvas.
    bool IsRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

    // Active, enabled root canvases, bottom first (increasing sortOrder, then scene order).
    static std::vector<Canvas*> RootCanvasesInOrder();
};

}  // namespace kv
