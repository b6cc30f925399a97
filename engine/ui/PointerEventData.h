// What the interface system tells a component about the pointer when it calls one of the pointer
// hooks (OnPointerEnter, OnPointerDown, OnDrag...). One record per mouse button lives for the whole
// press; hooks may read it and may turn the drag threshold off, nothing else.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace kv {

struct PointerEventData {
    Vec2 position{0};       // screen pixels from the bottom-left corner
    Vec2 delta{0};          // movement since the previous frame, pixels
    Vec2 pressPosition{0};  // where the current press began
    MouseButton button = MouseButton::Left;

    ObjectRef pointerCurrentRaycast;  // the topmost hit target under the pointer this frame
    ObjectRef pointerEnter;           // the hit target the pointer is over (the enter chain's leaf)
    ObjectRef pointerPress;           // the element that received the press; gets the release
    ObjectRef rawPointerPress;        // the hit target under the pointer when it was pressed
    ObjectRef pointerDrag;            // the element receiving drag events of this press

    bool eligibleForClick = false;  // cleared when the press is taken over by a drag elsewhere
    bool dragging = false;          // BeginDrag was sent and EndDrag not yet
    bool useDragThreshold = true;   // a press handler may clear it to drag from the first pixel
    int clickCount = 0;
};

}  // namespace kv
