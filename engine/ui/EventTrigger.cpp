/*
 * Sends a pointer event to the scene entries of its type and then to the run-time handlers, which
 * are identified by ids from a rising counter.
 */
#include "engine/ui/EventTrigger.h"

namespace kv {

void EventTrigger::Describe(Fields<EventTrigger>& f) { f.Field("triggers", &EventTrigger::triggers); }

int EventTrigger::AddListener(EventTriggerType type, Handler handler) {
    handlers_.push_back(RuntimeHandler{nextId_, type, std::move(handler)});
    return nextId_++;
}

void EventTrigger::RemoveListener(int id) {
    std::erase_if(handlers_, [id](const RuntimeHandler& h) { return h.id == id; });
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& event) {
    // Handlers may add or remove handlers (or entries) while they run: work on copies.
    bool anyWired = false;
    // Checked first so that an event with no matching entry does not copy the list.
    for (auto& entry : triggers) anyWired = anyWired || entry.eventID == type;
    if (anyWired) {
        auto entries = triggers;
        for (auto& entry : entries)
            if (entry.eventID == type) entry.callback.Invoke();
    }
    // Copied after the entries ran, so handlers they added take part; one removed by an earlier
    // handler still runs this time.
    auto handlers = handlers_;
    for (auto& h : handlers)
        if (h.type == type) h.handler(event);
}

}  // namespace kv
