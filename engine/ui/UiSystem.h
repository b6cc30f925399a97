// UiSystem: the interface canvas's per-frame work. Add one to the runtime (before the renderer's
// system, which draws the 2D list it fills):
//
//   kv::UiSystem ui;            // must outlive the runtime's frames
//   runtime.AddSystem(&ui);
//
// BeforeUpdate runs the pointer pass; Render records every active root canvas into
// Draw2D::Active() when a renderer is running. Headless, hit testing and events work the same.
//
// Pointer rules:
//  - The pointer is the mouse position, or the screen centre while the cursor is locked.
//  - Hit testing goes over the raycast-target graphics of the active root canvases front to back
//    (higher sortOrder first, later siblings over earlier ones, children over parents); the first
//    hit wins, so a full-screen target swallows what is below it. Disabled graphics, inactive
//    objects and everything under a CanvasGroup with blocksRaycasts = false are skipped.
//  - Enter / exit: when the hit changes, exit goes to the old hit and its ancestors up to the
//    common ancestor with the new one, then enter to the new hit and its ancestors up to it.
//  - A press goes to the nearest object, from the hit upwards, that has a pointer receiver (a
//    component whose HandlesPointerEvents() is true); the release goes to that same object wherever
//    the pointer is, and the click follows only if the pointer is released over it (same receiver).
//    Drag begin / drag / end go to the pressed receiver once the pointer has moved
//    EventSystem::kPixelDragThreshold pixels (at once if the receiver turned the threshold off).
//  - Each of the three mouse buttons has its own press; enter and exit are shared.
//  - Hooks are called only on active, enabled components.
// Within a frame the order is: enter/exit, press, drag, release (then click and drag end).
#pragma once

#include "engine/core/Runtime.h"
#include "engine/ui/PointerEventData.h"

#include <array>
#include <string>
#include <vector>

namespace kv {

class Draw2D;

class UiSystem : public EngineSystem {
public:
    struct PointerInput {
        Vec2 position{0};            // screen pixels from the bottom-left corner
        std::array<bool, 3> down{};  // pressed since the last pass, per MouseButton
        std::array<bool, 3> up{};    // released since the last pass
    };

    void BeforeUpdate() override;
    void Render() override;
    void OnSceneUnloading(Scene& scene) override;

    // One pointer pass from explicit input (BeforeUpdate feeds it the frame's input snapshot).
    void ProcessPointer(const PointerInput& input);

    // The topmost pointer target at `screen` pixels, or null.
    SceneObject* Raycast(Vec2 screen) const;
    // Every pointer target at `screen`, topmost first.
    std::vector<SceneObject*> RaycastAll(Vec2 screen) const;

    // Records every active root canvas, bottom first.
    void RecordDraw(Draw2D& draw) const;
    // Outlines every pointer target's rectangle (green) over the canvas, for debugging layouts and
    // finding what swallows a click. Render adds them while `debugOutlines` is set, and as "ui"
    // shapes of the development view while DebugDraw::enabled.
    void RecordDebugOutlines(Draw2D& draw) const;
    bool debugOutlines = false;
    // The gamepad's pointer (InputState::PadPointerShown), tip at `tip` pixels; Render adds it
    // over everything while the pad moves the pointer.
    static void RecordPadPointer(Draw2D& draw, Vec2 tip);

    // Clicks the element at scene path `path` with the left button at its centre: the pointer moves
    // there (enter/exit), presses and releases, through the same code as real input. The mouse
    // position of the input is moved there too. Fails, saying why in *error, when there is no such
    // object, it is inactive, it is not under a canvas, the cursor is locked, the centre is off the
    // screen, or another target (not the element or its descendant) would take the pointer there.
    bool ClickPath(const std::string& path, std::string* error);

    const PointerEventData& Pointer(MouseButton button = MouseButton::Left) const {
        return pointers_[static_cast<size_t>(button)];
    }
    // The objects the pointer is over, hit target first.
    std::vector<SceneObject*> Hovered() const;

private:
    void HandleEnterExit(SceneObject* hit);
    void Press(size_t button, SceneObject* hit);
    void Drag(size_t button);
    void Release(size_t button, SceneObject* hit);

    std::array<PointerEventData, 3> pointers_{};
    std::array<bool, 3> held_{};
    std::vector<ObjectRef> hovered_;  // leaf (the hit) to root
    Vec2 lastPosition_{0};
    bool hasLastPosition_ = false;
};

// ClickPath on the current runtime's UiSystem (an error if it has none).
bool ClickPath(const std::string& path, std::string* error);

}  // namespace kv
