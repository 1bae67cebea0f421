/*
 * Keeps a list of event kinds with their callbacks; an arriving event runs the matching ones in
 * list order, and the same list answers which kinds are taken.
 */
#include "engine/canvas/EventTrigger.h"

namespace engine {

EventTrigger::Entry& EventTrigger::Add(PointerEventType type,
                                       std::function<void(PointerEventData&)> listener) {
    Entry& e = triggers.emplace_back();
    e.eventID = type;
    e.callback.AddListener(std::move(listener));
    return e;
}

bool EventTrigger::TakesPointerEvent(PointerEventType type) const {
    for (const auto& e : triggers)
        if (e.eventID == type) return true;
    return false;
}

void EventTrigger::Fire(PointerEventType type, PointerEventData& e) {
    // Entries appended by a callback wait for the next event.
    const size_t n = triggers.size();
    // The live size is tested too, since a callback may shrink the list.
    for (size_t i = 0; i < n && i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(e);
}

}  // namespace engine
