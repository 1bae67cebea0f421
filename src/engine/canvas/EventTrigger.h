#pragma once
// Pointer triggers: a list of entries, each calling its callback when the pointer event of its
// kind reaches this object. Kinds without an entry pass on to the parent, so a trigger on an
// item of a scroll view does not stop the view from being dragged.

#include <deque>
#include <functional>

#include "engine/canvas/PointerEvents.h"
#include "engine/canvas/UiEvent.h"
#include "engine/core/Component.h"

namespace engine {

class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public InitializePotentialDragHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public PointerEventFilter {
public:
    struct Entry {
        PointerEventType eventID = PointerEventType::PointerClick;
        UiEvent<PointerEventData&> callback;
    };
    // A deque, so that a callback appending an entry never moves the one that is running.
    std::deque<Entry> triggers;

    // Appends an entry with one listener and returns it.
    Entry& Add(PointerEventType type, std::function<void(PointerEventData&)> listener);

    bool TakesPointerEvent(PointerEventType type) const override;
    void OnPointerEnter(PointerEventData& e) override { Fire(PointerEventType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(PointerEventType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(PointerEventType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(PointerEventType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(PointerEventType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Fire(PointerEventType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Fire(PointerEventType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(PointerEventType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(PointerEventType::EndDrag, e); }

    void VisitHandles(HandleVisitor& v) override {
        for (auto& entry : triggers) entry.callback.VisitHandles(v);
    }

private:
    void Fire(PointerEventType type, PointerEventData& e);
};

}  // namespace engine
