/*
 * Walks the active canvas trees to find what the pointer is over and what to draw, and turns the
 * pointer's state into hook calls on components. Drawing, debug outlines and hit testing share
 * WalkCanvases, so they agree on layout, order and group state. Events come from ProcessPointer,
 * which BeforeUpdate feeds with real input and ClickPath with a made-up click. Each pass finds one
 * hit, updates the hover chain, then runs Press, Drag and Release for each button on its entry in
 * pointers_, with held_ telling which presses are still open.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Component.h"
#include "engine/core/DebugDraw.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cstdio>

namespace kv {
namespace {

using Hook = void (Component::*)(PointerEventData&);

// Passed by value down the tree, so what one object changes reaches its descendants but not its
// siblings.
struct WalkState {
    RectLayout layout;
    float alpha = 1;
    bool blocksRaycasts = true;
};

// Visits every enabled graphic of the active root canvases in draw order (bottom first).
template <class Visit>
void WalkObject(const SceneObject& object, WalkState state, bool isRoot, Vec2 screen, Visit& visit) {
    // The root's layout already comes from RectLayout::Root in WalkCanvases; deriving it again as
    // a child would place it inside itself.
    if (!isRoot) {
        // A disabled nested canvas hides its part of the tree.
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->Enabled()) return;
        state.layout = RectLayout::Child(state.layout, object);
    }
    // Two loops, because one object can carry several groups: the inherited state is reset before
    // any of the object's own groups count. In a single loop a later ignoring group would wipe out
    // the alpha of an earlier one. Under a parent at 0.5, a group at 0.8 gives 0.4, or 0.8 if it
    // ignores its parents.
    for (auto* group : object.GetComponents<CanvasGroup>()) {
        if (!group->Enabled()) continue;
        if (group->ignoreParentGroups) {
            state.alpha = 1;
            state.blocksRaycasts = true;
        }
    }
    for (auto* group : object.GetComponents<CanvasGroup>()) {
        if (!group->Enabled()) continue;
        state.alpha *= group->Alpha();
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    // The object's own graphics come before its children, which puts children on top in drawing
    // and, once RaycastAll reverses the list, first in hit testing.
    for (auto& component : object.Components())
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->Enabled())
            visit(*graphic, state);
    // ActiveSelf is enough here, since the walk never goes below an inactive child.
    for (auto& child : object.Children())
        if (child->ActiveSelf()) WalkObject(*child, state, false, screen, visit);
}

template <class Visit>
void WalkCanvases(Vec2 screen, Visit visit) {
    for (Canvas* canvas : Canvas::RootCanvasesInOrder()) {
        WalkState state;
        state.layout = RectLayout::Root(screen);
        WalkObject(canvas->Object(), state, true, screen, visit);
    }
}

bool IsReceiver(const Component& c) { return c.HandlesPointerEvents() && c.IsActiveAndEnabled(); }

bool HasReceiver(const SceneObject& object) {
    for (auto& c : object.Components())
        if (IsReceiver(*c)) return true;
    return false;
}

// Calls `hook` on every receiver of `object`. Hooks may add components or deactivate things, so
// the receivers are listed first and checked again before each call.
void Execute(SceneObject* object, Hook hook, PointerEventData& data) {
    // Callers pass null freely, for a press on empty space or a reference whose object is gone; no
    // hook runs then.
    if (!object) return;
    std::vector<std::pair<Component*, Handle>> receivers;
    for (auto& c : object->Components())
        if (IsReceiver(*c)) receivers.emplace_back(c.get(), c->GetHandle());
    // The handle is tested before `c` is touched, because an earlier hook may have destroyed the
    // component.
    for (auto& [c, handle] : receivers)
        if (HandleRegistry::Alive(handle) && c->IsActiveAndEnabled()) (c->*hook)(data);
}

// The nearest object from `object` upwards that has a receiver.
SceneObject* ReceiverOf(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent())
        if (HasReceiver(*o)) return o;
    return nullptr;
}

// The nearest object from `object` upwards with an active Selectable; Press compares it with the
// current selection.
SceneObject* SelectableOf(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent())
        for (auto* s : o->GetComponents<Selectable>())
            if (s->IsActiveAndEnabled()) return o;
    return nullptr;
}

SceneObject* FindAnyObject(const std::string& path) {
    if (!Runtime::HasCurrent()) return nullptr;
    SceneObject* found = nullptr;
    // The visit is not cut short, so the `found` test makes the first object win when several
    // share a path.
    Runtime::Current().ForEachObject([&](SceneObject& o) {
        if (!found && o.Path() == path) found = &o;
    });
    return found;
}

std::string Pixels(Vec2 p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.0f, %.0f)", double(p.x), double(p.y));
    return buffer;
}

}  // namespace

// ------------------------------------------------------------------------------------- hit testing

std::vector<SceneObject*> UiSystem::RaycastAll(Vec2 screen) const {
    std::vector<SceneObject*> hits;
    Vec2 size = CurrentScreenSize();
    // Both edges count as on the screen, the same bounds ClickPath checks. Beyond them nothing is
    // hit, so a pointer leaving the window exits whatever it hovered.
    if (screen.x < 0 || screen.y < 0 || screen.x > size.x || screen.y > size.y) return hits;
    // An object with two hit graphics is listed twice.
    WalkCanvases(size, [&](const Graphic& graphic, const WalkState& state) {
        if (!graphic.raycastTarget || !state.blocksRaycasts) return;
        if (graphic.HitTest(state.layout, screen)) hits.push_back(&graphic.Object());
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

SceneObject* UiSystem::Raycast(Vec2 screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

void UiSystem::RecordDraw(Draw2D& draw) const {
    WalkCanvases(CurrentScreenSize(), [&](const Graphic& graphic, const WalkState& state) {
        // RaycastAll makes no such alpha test; blocksRaycasts is what takes a group out of hit
        // testing.
        if (state.alpha > 0) graphic.Draw(draw, state.layout, state.alpha);
    });
}

void UiSystem::RecordDebugOutlines(Draw2D& draw) const {
    const Color green{0.2f, 1, 0.3f, 0.9f};
    WalkCanvases(CurrentScreenSize(), [&](const Graphic& graphic, const WalkState& state) {
        // The same filter as in RaycastAll, so the outlines show just what can take the pointer.
        if (!graphic.raycastTarget || !state.blocksRaycasts) return;
        auto c = state.layout.ScreenCorners();
        if (DebugDraw::enabled) {
            char rect[96];
            // Corners 0 and 2 lie diagonally opposite, so the two name the whole rectangle when it
            // is not rotated.
            std::snprintf(rect, sizeof rect, "click rectangle (%.0f, %.0f) to (%.0f, %.0f) px", double(c[0].x),
                          double(c[0].y), double(c[2].x), double(c[2].y));
            DebugDraw::Add(DebugShape{"ui", graphic.Object().Path(), rect, green}.ScreenQuad(c));
            return;  // the renderer draws it with the rest of the development view
        }
        for (size_t i = 0; i < 4; ++i) {
            Vec2 a = c[i], b = c[(i + 1) % 4];
            Vec2 along = b - a;
            float length = glm::length(along);
            // An edge without length, as in a rectangle of zero width, would divide by zero below.
            if (length <= 0) continue;
            // For an edge along (10, 0) the length is 10 and n is (0, 1).
            Vec2 n = Vec2{-along.y, along.x} / length;  // one pixel across the edge
            draw.AddQuad(nullptr, {a, a + n, b + n, b}, Draw2D::kFullUv, green);
        }
    });
}

// --------------------------------------------------------------------------------------- frame

void UiSystem::BeforeUpdate() {
    if (!Runtime::HasCurrent()) return;
    Runtime& runtime = Runtime::Current();
    const InputState& input = runtime.GetInput();
    PointerInput p;
    // While the cursor stays locked the position stands still, so the delta is zero and held
    // buttons do not drag.
    p.position = runtime.CursorLock() == CursorLockMode::Locked ? CurrentScreenSize() * 0.5f : input.MousePosition();
    for (int b = 0; b < 3; ++b) {
        p.down[size_t(b)] = input.GetMouseButtonDown(b);
        p.up[size_t(b)] = input.GetMouseButtonUp(b);
    }
    ProcessPointer(p);
}

void UiSystem::Render() {
    Draw2D* draw = Draw2D::Active();
    if (!draw) return;
    RecordDraw(*draw);
    if (debugOutlines || DebugDraw::enabled) RecordDebugOutlines(*draw);
    if (Runtime::HasCurrent() && Runtime::Current().GetInput().PadPointerShown())
        RecordPadPointer(*draw, Runtime::Current().GetInput().MousePosition());
}

// An arrow with its tip on the pointer, white on a dark rim, sized by the screen's height (the
// canvas's rule) so that it reads alike at every window size.
void UiSystem::RecordPadPointer(Draw2D& draw, Vec2 tip) {
    // 1 at a height of 1080 pixels; at 2160 it is 2, and the white arrow's long side grows from 34
    // to 68 pixels.
    float unit = CurrentScreenSize().y / 1080.0f;
    auto arrow = [&](float scale, Color color) {
        float s = 34 * unit * scale;
        // The factor is 0 for the white arrow, whose tip sits exactly on `tip`. At scale 1.25 it
        // is 0.25 * 4 = 1, which moves the rim's tip by (-3, 3) units.
        Vec2 a = tip + Vec2{-3, 3} * unit * (scale - 1) * 4.0f;  // the rim's tip a little beyond
        // y grows upwards, so the body hangs at negative offsets. The notch lies inside the
        // triangle of the other three points and gives the arrow its cut-in tail.
        Vec2 down = a + Vec2{0, -s}, side = a + Vec2{s * 0.72f, -s * 0.72f}, notch = a + Vec2{s * 0.3f, -s * 0.62f};
        draw.AddQuad(nullptr, {down, a, side, notch}, Draw2D::kFullUv, color);
    };
    // The larger dark arrow goes first so that the white one covers all but its rim.
    arrow(1.25f, Color{0.05f, 0.05f, 0.05f, 0.9f});
    arrow(1.0f, Color{1, 1, 1, 1});
}

void UiSystem::OnSceneUnloading(Scene&) {
    // The scene's objects go without exit or release events, as they would when destroyed.
    for (auto& p : pointers_) p = PointerEventData{};
    // A button still down across the unload no longer counts as held, so letting it go later sends
    // nothing.
    held_ = {};
    hovered_.clear();
}

void UiSystem::ProcessPointer(const PointerInput& input) {
    // The first pass has no earlier position to compare with and reports no movement.
    Vec2 delta = hasLastPosition_ ? input.position - lastPosition_ : Vec2{0};
    lastPosition_ = input.position;
    hasLastPosition_ = true;
    // One hit serves the whole pass: presses and releases below use it even if a hook rearranges
    // the interface meanwhile.
    SceneObject* hit = Raycast(input.position);
    for (size_t b = 0; b < pointers_.size(); ++b) {
        PointerEventData& d = pointers_[b];
        d.button = static_cast<MouseButton>(b);
        d.position = input.position;
        d.delta = delta;
        d.pointerCurrentRaycast = hit;
    }
    HandleEnterExit(hit);
    // A button held into this frame that was both released and pressed again finished its old
    // click first; a button that was up and went down and up within the frame clicks after it.
    std::array<bool, 3> released{};
    for (size_t b = 0; b < pointers_.size(); ++b) {
        if (input.down[b] && input.up[b] && held_[b]) {
            Release(b, hit);
            // Keeps the last loop from also ending the press made just below; that press stays
            // held into the next frame.
            released[b] = true;
        }
        if (input.down[b]) Press(b, hit);
    }
    // A held button gets no drag calls while the pointer rests.
    if (delta != Vec2{0})
        for (size_t b = 0; b < pointers_.size(); ++b)
            if (held_[b]) Drag(b);
    for (size_t b = 0; b < pointers_.size(); ++b)
        if (input.up[b] && held_[b] && !released[b]) Release(b, hit);
}

std::vector<SceneObject*> UiSystem::Hovered() const {
    std::vector<SceneObject*> out;
    for (auto& h : hovered_)
        if (SceneObject* o = h.Get()) out.push_back(o);
    return out;
}

// Compares the chain from the hit to its root with the chain of the last pass. Moving from an icon
// to a label in the same button exits the icon and enters the label, while the button and its
// ancestors hear nothing. With an unchanged hit both loops stop at their first object.
void UiSystem::HandleEnterExit(SceneObject* hit) {
    std::vector<SceneObject*> chain;
    for (SceneObject* o = hit; o; o = o->Parent()) chain.push_back(o);
    std::vector<SceneObject*> old = Hovered();
    auto contains = [](const std::vector<SceneObject*>& list, SceneObject* o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    // Hovering belongs to no button, so its hooks get the data of the first one.
    PointerEventData& d = pointers_[0];
    for (SceneObject* o : old) {
        if (contains(chain, o)) break;  // the common ancestor and above stay hovered
        Execute(o, &Component::OnPointerExit, d);
    }
    // Set between the two loops: exit hooks still see the old target in pointerEnter, enter hooks
    // the new one.
    for (auto& p : pointers_) p.pointerEnter = hit;
    for (SceneObject* o : chain) {
        if (contains(old, o)) break;
        Execute(o, &Component::OnPointerEnter, d);
    }
    // Kept as references, so objects destroyed before the next pass drop out in Hovered and get no
    // exit call.
    hovered_.assign(chain.begin(), chain.end());
}

void UiSystem::Press(size_t button, SceneObject* hit) {
    PointerEventData& d = pointers_[button];
    d.pressPosition = d.position;
    // Drag can still run for this button later in the pass; the movement that led up to the press
    // must not count as dragging.
    d.delta = Vec2{0};
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.clickCount = 1;
    // A press on the selected control or something inside it keeps the selection. A press on empty
    // space gives null here and clears it.
    if (SelectableOf(hit) != EventSystem::CurrentSelectedObject()) EventSystem::SetSelectedObject(nullptr);
    SceneObject* receiver = ReceiverOf(hit);
    d.pointerPress = receiver;
    d.rawPointerPress = hit;
    d.pointerDrag = receiver;
    held_[button] = true;
    // Comes last so that OnPointerDown can change what was set above, such as useDragThreshold or
    // pointerDrag, and Drag then follows it.
    Execute(receiver, &Component::OnPointerDown, d);
}

void UiSystem::Drag(size_t button) {
    PointerEventData& d = pointers_[button];
    SceneObject* dragged = d.pointerDrag.Get();
    if (!dragged) return;
    if (!d.dragging) {
        float threshold = EventSystem::kPixelDragThreshold;
        Vec2 moved = d.position - d.pressPosition;
        // Compares squares to spare the root, and a distance equal to the threshold already starts
        // the drag. A move of (6, 8) gives 100, enough for any threshold up to 10.
        if (d.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        d.dragging = true;
        Execute(dragged, &Component::OnBeginDrag, d);
    }
    // On later passes of such a drag pointerPress is already null, so the OnPointerUp call reaches
    // nobody.
    if (d.pointerPress.Get() != dragged) {
        // The drag went to another receiver than the press: the press ends here, without a click.
        Execute(d.pointerPress.Get(), &Component::OnPointerUp, d);
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    Execute(dragged, &Component::OnDrag, d);
}

void UiSystem::Release(size_t button, SceneObject* hit) {
    PointerEventData& d = pointers_[button];
    SceneObject* pressed = d.pointerPress.Get();
    Execute(pressed, &Component::OnPointerUp, d);
    // The receiver is looked up again after OnPointerUp, so one that this hook disabled gets no
    // click. A drag that stayed with the pressed receiver does not rule the click out.
    if (pressed && d.eligibleForClick && ReceiverOf(hit) == pressed) Execute(pressed, &Component::OnPointerClick, d);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    // OnEndDrag runs with the press already cleared but `dragging` and pointerDrag still set; they
    // are reset after it.
    if (d.dragging) Execute(d.pointerDrag.Get(), &Component::OnEndDrag, d);
    d.dragging = false;
    d.pointerDrag = nullptr;
    held_[button] = false;
}

// ------------------------------------------------------------------------------------ click by path

bool UiSystem::ClickPath(const std::string& path, std::string* error) {
    // Between frames as in a frame: components that have not started yet start before any event.
    if (Runtime::HasCurrent()) Runtime::Current().RunPendingStarts();
    // Returns false so that each check can report and leave in one statement; `error` may be null.
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    SceneObject* target = FindAnyObject(path);
    if (!target) return fail("click: no object at \"" + path + "\"");
    if (!target->ActiveInHierarchy()) return fail("click: \"" + path + "\" is inactive");
    RectLayout layout;
    if (!ComputeLayout(*target, layout)) return fail("click: \"" + path + "\" is not under a canvas");
    // A runtime is certain from here on, since FindAnyObject finds nothing without one.
    if (Runtime::Current().CursorLock() == CursorLockMode::Locked)
        return fail("click: the cursor is locked, so the pointer cannot reach \"" + path + "\"");
    Vec2 centre = layout.ToScreen(layout.Center());
    Vec2 screen = CurrentScreenSize();
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y)
        return fail("click: the centre of \"" + path + "\" " + Pixels(centre) + " is off the screen");
    SceneObject* hit = Raycast(centre);
    if (!hit) return fail("click: nothing takes the pointer at the centre of \"" + path + "\" " + Pixels(centre));
    // A hit on a descendant is fine: Press searches upwards from it for the receiver, so a label
    // inside a button still clicks the button.
    if (hit != target && !hit->IsChildOf(*target))
        return fail("click: \"" + path + "\" is covered by \"" + hit->Path() + "\" at " + Pixels(centre));

    // The input takes y from the top: a centre 200 pixels up a 1080 pixel screen goes in as 880.
    // Without this the next BeforeUpdate would carry the pointer back to its old place.
    Runtime::Current().GetInput().SetMousePosition(Vec2{centre.x, screen.y - centre.y});
    PointerInput input;
    input.position = centre;
    // The first pass only moves the pointer, so enter and exit are done before the click. The
    // second has zero delta, hence no drag, and presses and releases in one go. True means that
    // both passes ran, not that a component reacted.
    ProcessPointer(input);
    input.down[0] = true;
    input.up[0] = true;
    ProcessPointer(input);
    return true;
}

bool ClickPath(const std::string& path, std::string* error) {
    UiSystem* ui = Runtime::HasCurrent() ? Runtime::Current().FindSystem<UiSystem>() : nullptr;
    if (!ui) {
        if (error) *error = "click: no interface system is running";
        return false;
    }
    return ui->ClickPath(path, error);
}

}  // namespace kv
