// EventTrigger: calls per pointer event kind on its object. Scene data lists entries with wired
// calls; code adds handlers at run time (they receive the event record). Each event runs the
// matching entries in order, then the matching run-time handlers in the order they were added.
// Like every pointer receiver, an EventTrigger takes the press and click of what lies under it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEventData.h"

#include <functional>
#include <vector>

namespace kv {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag
};

struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    Event callback;

    static void Describe(Fields<EventTriggerEntry>& f) {
        f.Field("eventID", &EventTriggerEntry::eventID);
        f.Field("callback", &EventTriggerEntry::callback);
    }
};

class EventTrigger : public Component {
public:
    using Handler = std::function<void(PointerEventData&)>;

    std::vector<EventTriggerEntry> triggers;

    static void Describe(Fields<EventTrigger>& f);

    // Returns an id for RemoveListener.
    int AddListener(EventTriggerType type, Handler handler);
    void RemoveListener(int id);
    size_t ListenerCount() const { return handlers_.size(); }

    bool HandlesPointerEvents() const override { return true; }
    void OnPointerEnter(PointerEventData& event) override { Fire(EventTriggerType::PointerEnter, event); }
    void OnPointerExit(PointerEventData& event) override { Fire(EventTriggerType::PointerExit, event); }
    void OnPointerDown(PointerEventData& event) override { Fire(EventTriggerType::PointerDown, event); }
    void OnPointerUp(PointerEventData& event) override { Fire(EventTriggerType::PointerUp, event); }
    void OnPointerClick(PointerEventData& event) override { Fire(EventTriggerType::PointerClick, event); }
    void OnBeginDrag(PointerEventData& event) override { Fire(EventTriggerType::BeginDrag, event); }
    void OnDrag(PointerEventData& event) override { Fire(EventTriggerType::Drag, event); }
    void OnEndDrag(PointerEventData& event) override { Fire(EventTriggerType::EndDrag, event); }

private:
    struct RuntimeHandler {
        int id;
        EventTriggerType type;
        Handler handler;
    };
    void Fire(EventTriggerType type, PointerEventData& event);

    std::vector<RuntimeHandler> handlers_;
    int nextId_ = 1;
};

}  // namespace kv
