#pragma once
// A scroll view: dragging moves a content rect inside a viewport, horizontally and/or
// vertically; let go, the content keeps its speed and slows down (inertia), and past either end
// it springs back (elastic), stops hard (clamped) or goes on (unrestricted). The normalized
// position is 0 at the left / bottom end and 1 at the right / top end. Motion runs on unscaled
// time, so a paused game still scrolls.

#include "engine/canvas/PointerEvents.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vec.h"

namespace engine {

class RectTransform;

class ScrollView : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // the scroll view's own rect when empty
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes, roughly, to bring the content back
    bool inertia = true;
    // The part of the speed left after one second.
    float decelerationRate = 0.135f;
    // Raised with the normalized position whenever the content or the bounds moved.
    Event<Vec2> onValueChanged;

    Vec2 NormalizedPosition() const {
        return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() const;
    float VerticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    // Canvas units per second.
    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void VisitHandles(HandleVisitor& v) override { v(content, viewport); }

protected:
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    struct Box {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
        bool operator==(const Box&) const = default;
    };
    RectTransform* ViewRect() const;
    // Both boxes in the viewport's space; a content smaller than the view counts as the view's
    // size, placed by its pivot.
    void UpdateBounds(Box& view, Box& contentBox) const;
    Vec2 CalculateOffset(const Box& view, const Box& contentBox, Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    void SetNormalizedPosition(float value, int axis);
    float NormalizedAlong(int axis) const;

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStartLocal_;
    Vec2 contentStartPosition_;
    Vec2 prevPosition_;
    Box prevView_, prevContent_;
};

}  // namespace engine
