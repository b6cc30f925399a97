/*
 * Keeps a shared list of enabled canvases, maintained by OnEnable and OnDisable, and builds the
 * sorted list of roots from it. Whether a canvas is a root is worked out from its ancestors on
 * each query, so reparenting needs no update here.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace kv {
namespace {

// Every enabled canvas; pruned of destroyed ones when read.
std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> list;
    return list;
}

// Scene order key: survivors first, then sibling indices from the root down.
std::vector<size_t> OrderKey(const SceneObject& object) {
    std::vector<size_t> key;
    // Collected from the object upwards and reversed below. A non-survivor with sibling index 0
    // under a root with index 2 gets {1, 2, 0}, and a parent sorts before its children because its
    // key is a prefix of theirs.
    for (const SceneObject* o = &object; o; o = o->Parent()) key.push_back(o->SiblingIndex());
    bool survivor = Runtime::HasCurrent() && object.GetScene() == &Runtime::Current().Survivors();
    key.push_back(survivor ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

void Canvas::Describe(Fields<Canvas>& f) { f.Field("sortOrder", &Canvas::sortOrder); }

bool Canvas::IsRootCanvas() const {
    // Only the presence of a Canvas counts, so a disabled one above still makes this a nested
    // canvas.
    for (const SceneObject* o = Object().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() { EnabledCanvases().push_back(this); }

void Canvas::OnDisable() {
    auto& list = EnabledCanvases();
    std::erase_if(list, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
    auto& list = EnabledCanvases();
    std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
    std::vector<std::pair<std::pair<int, std::vector<size_t>>, Canvas*>> keyed;
    for (auto& ref : list) {
        Canvas* c = ref.Get();
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        keyed.push_back({{c->sortOrder, OrderKey(c->Object())}, c});
    }
    // Pairs compare sortOrder first, and the scene key only decides ties.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    for (auto& [key, c] : keyed) out.push_back(c);
    return out;
}

}  // namespace kv
