/*
 * Holds one shared selection and notifies the selectables on both objects when it changes.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Selectable.h"

namespace kv {
namespace {

ObjectRef& Selected() {
    static ObjectRef selected;
    return selected;
}

}  // namespace

SceneObject* EventSystem::CurrentSelectedObject() { return Selected().Get(); }

void EventSystem::SetSelectedObject(SceneObject* object) {
    SceneObject* old = Selected().Get();
    if (old == object) return;
    // Stored before the notifications, so OnDeselect and OnSelect already see the new selection.
    Selected() = object;
    if (old)
        for (auto* s : old->GetComponents<Selectable>()) s->OnDeselect();
    if (object)
        for (auto* s : object->GetComponents<Selectable>()) s->OnSelect();
}

}  // namespace kv
