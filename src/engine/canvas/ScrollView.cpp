#include "engine/canvas/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// A critically damped spring towards `target` (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

// How far content dragged `overStretch` past its end actually moves: less and less the
// further it goes, never more than the view's size.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    const float s = std::fabs(overStretch);
    return (1.0f - 1.0f / (s * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0 ? -1 : 1);
}

float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

}  // namespace

RectTransform* ScrollView::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollView::UpdateBounds(Box& view, Box& contentBox) const {
    view = {};
    contentBox = {};
    const RectTransform* vr = ViewRect();
    if (vr == nullptr) return;
    const Rect r = vr->LocalRect();
    view = {{r.x, r.y}, {r.XMax(), r.YMax()}};
    const RectTransform* c = content.Get();
    if (c == nullptr) return;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec3& w : c->WorldCorners()) {
        const Vec3 p = vr->GetNode().InverseTransformPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Vec2 size = hi - lo;
    Vec2 centre = (lo + hi) * 0.5f;
    const Vec2 pivot = c->Pivot();
    const Vec2 excess = view.Size() - size;
    for (int axis = 0; axis < 2; ++axis)
        if (Axis(excess, axis) > 0) {
            SetAxis(centre, axis,
                    Axis(centre, axis) - Axis(excess, axis) * (Axis(pivot, axis) - 0.5f));
            SetAxis(size, axis, Axis(view.Size(), axis));
        }
    contentBox = {centre - size * 0.5f, centre + size * 0.5f};
}

Vec2 ScrollView::CalculateOffset(const Box& view, const Box& contentBox, Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        const float lo = Axis(contentBox.min, axis) + Axis(delta, axis);
        const float hi = Axis(contentBox.max, axis) + Axis(delta, axis);
        const float minOffset = Axis(view.min, axis) - lo;
        const float maxOffset = Axis(view.max, axis) - hi;
        if (minOffset < -0.001f)
            SetAxis(offset, axis, minOffset);
        else if (maxOffset > 0.001f)
            SetAxis(offset, axis, maxOffset);
    }
    return offset;
}

void ScrollView::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    const Vec2 now = c->AnchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) c->SetAnchoredPosition(position);
}

// --- Dragging -----------------------------------------------------------------------------------

void ScrollView::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
    const RectTransform* vr = ViewRect();
    if (!IsActiveAndEnabled() || vr == nullptr || !content) return;
    // From the press, so that the content follows the finger exactly once the drag begins.
    if (!vr->ScreenPointToLocalPoint(e.pressPosition, e.PressEventCamera(), pointerStartLocal_))
        return;
    contentStartPosition_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& e) {
    const RectTransform* vr = ViewRect();
    if (!dragging_ || !IsActiveAndEnabled() || vr == nullptr || !content) return;
    Vec2 local;
    if (!vr->ScreenPointToLocalPoint(e.position, e.PressEventCamera(), local)) return;
    Box view, box;
    UpdateBounds(view, box);
    Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const Vec2 offset = CalculateOffset(view, box, position - content->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Past an end the content follows the finger less and less.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

// --- Motion -------------------------------------------------------------------------------------

void ScrollView::OnLateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    const float dt = GetEngine().Time().unscaledDeltaTime;
    Box view, box;
    UpdateBounds(view, box);
    const Vec2 offset = CalculateOffset(view, box, {});
    if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float v = Axis(velocity_, axis);
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                const float p = Axis(position, axis);
                SetAxis(position, axis, SmoothDamp(p, p + Axis(offset, axis), v, elasticity, dt));
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                SetAxis(position, axis, Axis(position, axis) + v * dt);
            } else {
                v = 0;
            }
            SetAxis(velocity_, axis, v);
        }
        if (movementType == MovementType::Clamped) {
            position += CalculateOffset(view, box, position - c->AnchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        const Vec2 measured = (c->AnchoredPosition() - prevPosition_) / dt;
        velocity_ = Vec2::Lerp(velocity_, measured, std::min(1.0f, dt * 10));
    }
    UpdateBounds(view, box);
    if (!(view == prevView_) || !(box == prevContent_) || c->AnchoredPosition() != prevPosition_)
        onValueChanged.Invoke(NormalizedPosition());
    prevView_ = view;
    prevContent_ = box;
    prevPosition_ = c->AnchoredPosition();
}

// --- Normalized position ------------------------------------------------------------------------

float ScrollView::NormalizedAlong(int axis) const {
    Box view, box;
    UpdateBounds(view, box);
    const float hidden = Axis(box.Size(), axis) - Axis(view.Size(), axis);
    if (hidden <= 1e-4f) return Axis(view.min, axis) > Axis(box.min, axis) ? 1.0f : 0.0f;
    return (Axis(view.min, axis) - Axis(box.min, axis)) / hidden;
}

float ScrollView::HorizontalNormalizedPosition() const {
    return NormalizedAlong(0);
}

float ScrollView::VerticalNormalizedPosition() const {
    return NormalizedAlong(1);
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

void ScrollView::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    Box view, box;
    UpdateBounds(view, box);
    const float hidden = Axis(box.Size(), axis) - Axis(view.Size(), axis);
    const float wantedMin = Axis(view.min, axis) - value * hidden;
    Vec2 position = c->AnchoredPosition();
    const float moved = Axis(position, axis) + wantedMin - Axis(box.min, axis);
    if (std::fabs(moved - Axis(position, axis)) > 0.01f) {
        SetAxis(position, axis, moved);
        c->SetAnchoredPosition(position);
        SetAxis(velocity_, axis, 0);
    }
}

}  // namespace engine
