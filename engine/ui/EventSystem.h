// EventSystem: the interface's selected object. A selectable selects itself when pressed; a press
// anywhere else clears the selection; game code may clear or set it (a menu resetting its buttons).
// The selected selectable shows its "selected" look until deselected.
#pragma once

#include "engine/core/SceneObject.h"

namespace kv {

class EventSystem {
public:
    static SceneObject* CurrentSelectedObject();
    // Tells the selectables on the old and new objects; null clears the selection.
    static void SetSelectedObject(SceneObject* object);

    // Pointer movement from the press, in screen pixels, before a drag begins.
    static constexpr float kPixelDragThreshold = 10;
};

}  // namespace kv
