/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and the node's local x
 * and y, from an element down through the rects below it. Apart from SetRootSize, the setters
 * first read back a move of the node, then change their fields and lay the subtree out at once.
 * Other node changes arrive through a hook that only sets marks, which ApplyChangedLayout later
 * follows down. placedAt_ keeps the position last written, which tells a move from outside from
 * the layout's own.
 */
#include "engine/canvas/RectTransform.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// Nonzero while a layout places nodes: its own moves are no changes to mark.
int gLayingOut = 0;

// For an added child the node passed in is the parent, so the parent gets the mark; for other
// changes it is the changed element itself.
void NodeChanged(Node& node, Node::Change change) {
    if (gLayingOut > 0) return;
    if (change == Node::Change::ChildAdded) {
        // The new child, and any rect below it, is placed when its parent is laid out.
        if (auto* rt = node.Owner().GetComponent<RectTransform>()) rt->MarkLayoutDirty();
        return;
    }
    auto* rt = node.Owner().GetComponent<RectTransform>();
    if (rt == nullptr) return;
    // A root is not placed by the layout; a marked element is laid out whole already.
    if (change == Node::Change::Moved && (rt->IsRoot() || rt->LayoutDirty())) return;
    rt->MarkLayoutDirty();
}

// A count and not a flag, because ApplyLayoutWithin holds one at each level of its recursion and
// marking must stay off until the outermost ends.
struct LayingOut {
    LayingOut() {
        ++gLayingOut;
        Node::SetChangeHook(&NodeChanged);
    }
    ~LayingOut() { --gLayingOut; }
};

}  // namespace

RectTransform& EnsureRectTransform(SceneObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

// Looks at the direct parent only: an object without a RectTransform in between cuts the chain,
// for sizes and for marks alike.
RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = Owner().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::ParentSize() const {
    const RectTransform* p = ParentRect();
    return p != nullptr ? p->Size() : Vec2{};
}

Vec2 RectTransform::Size() const {
    return isRoot_ ? sizeDelta_ : SizeWithin(ParentSize());
}

// In a 400 x 300 parent, anchors (0,0)-(1,0.5) with size delta (-20,50) give 380 x 200. With no
// parent rect the parent size is zero, which leaves just the size delta.
Vec2 RectTransform::SizeWithin(Vec2 parentSize) const {
    return isRoot_ ? sizeDelta_ : Vec2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::LocalRect() const {
    return RectOfSize(Size());
}

Rect RectTransform::RectOfSize(Vec2 s) const {
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

bool RectTransform::AnchorReference(Vec2& reference) const {
    const RectTransform* p = isRoot_ ? nullptr : ParentRect();
    if (p == nullptr) return false;
    reference = AnchorReferenceIn(p->LocalRect());
    return true;
}

// For a parent rect at (-200,-150) sized 400 x 300, anchors (0,0)-(1,1) and pivot (0.25,0.5) give
// the reference (-100,0).
Vec2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
    const Vec2 anchorRef{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                         anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return Vec2{pr.x, pr.y} + Vec2::Scale(Vec2{pr.width, pr.height}, anchorRef);
}

// Reports a move not yet absorbed without storing it; while the node is where the layout put it,
// the stored value is returned.
Vec2 RectTransform::AnchoredPosition() const {
    Vec2 reference;
    if (placed_ && AnchorReference(reference)) {
        const Vec3 lp = GetNode().LocalPosition();
        if (lp.x != placedAt_.x || lp.y != placedAt_.y) return lp.XY() - reference;
    }
    return anchoredPosition_;
}

// Setters call this before they touch a field, so that the move is measured from the old anchors
// and pivot.
void RectTransform::AbsorbNodeMove() {
    Vec2 reference;
    if (placed_ && AnchorReference(reference)) AbsorbNodeMove(reference);
}

void RectTransform::AbsorbNodeMove(Vec2 reference) {
    if (!placed_) return;
    const Vec2 at = GetNode().LocalPosition().XY();
    if (at == placedAt_) return;
    // With the reference at (10,0), a node moved from (30,5) to (50,5) gets the anchored position
    // (40,5).
    anchoredPosition_ = at - reference;
    placedAt_ = at;
}

void RectTransform::ApplyLayout() {
    const RectTransform* p = isRoot_ ? nullptr : ParentRect();
    if (p == nullptr) {
        ApplyLayoutWithin(nullptr);
        return;
    }
    const Rect parent = p->LocalRect();
    ApplyLayoutWithin(&parent);
}

// The climb stops at an ancestor that already has belowDirty_, since the climb that set it went on
// to those above.
void RectTransform::MarkLayoutDirty() {
    layoutDirty_ = true;
    for (RectTransform* p = ParentRect(); p != nullptr && !p->belowDirty_; p = p->ParentRect())
        p->belowDirty_ = true;
}

void RectTransform::ApplyChangedLayout() {
    const RectTransform* p = isRoot_ ? nullptr : ParentRect();
    if (p == nullptr) {
        ApplyChangedLayoutWithin(nullptr);
        return;
    }
    const Rect parent = p->LocalRect();
    ApplyChangedLayoutWithin(&parent);
}

void RectTransform::ApplyChangedLayoutWithin(const Rect* parent) {
    if (layoutDirty_) {
        ApplyLayoutWithin(parent);
        return;
    }
    if (!belowDirty_) return;
    belowDirty_ = false;
    if (isRoot_) parent = nullptr;
    // This element is unmarked, so its node stays put; its rectangle is needed only to place what
    // lies below.
    const Rect mine =
        RectOfSize(SizeWithin(parent != nullptr ? Vec2{parent->width, parent->height} : Vec2{}));
    for (Node* child : GetNode().Children())
        if (auto* r = child->Owner().GetComponent<RectTransform>())
            r->ApplyChangedLayoutWithin(&mine);
}

void RectTransform::ApplyLayoutWithin(const Rect* parent) {
    const LayingOut layingOut;
    layoutDirty_ = false;
    belowDirty_ = false;
    GetNode().SetWatched(true);
    if (isRoot_) parent = nullptr;
    if (parent != nullptr) {
        const Vec2 reference = AnchorReferenceIn(*parent);
        // Must come before the position is written, or a move from outside would be overwritten.
        // On the first layout placed_ is still false, so the node's earlier x and y give way to
        // the anchored position.
        AbsorbNodeMove(reference);
        const Vec2 xy = reference + anchoredPosition_;
        const Vec3 lp = GetNode().LocalPosition();
        // Layout runs every frame; an unchanged position must not dirty the world matrices.
        if (lp.x != xy.x || lp.y != xy.y) GetNode().SetLocalPosition({xy.x, xy.y, lp.z});
        placedAt_ = xy;
        placed_ = true;
    }
    // This element's rectangle, as LocalRect() would find it by walking up to the root.
    const Rect mine =
        RectOfSize(SizeWithin(parent != nullptr ? Vec2{parent->width, parent->height} : Vec2{}));
    for (Node* child : GetNode().Children())
        if (auto* r = child->Owner().GetComponent<RectTransform>()) r->ApplyLayoutWithin(&mine);
}

// The anchored position and size delta keep their values, so new anchors move and resize the
// element: in a 400 wide parent, taking x from 0.5-0.5 to 0-0.5 with size delta 100 widens it from
// 100 to 300.
void RectTransform::SetAnchorMin(Vec2 v) {
    AbsorbNodeMove();
    anchorMin_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    AbsorbNodeMove();
    anchorMax_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    AbsorbNodeMove();
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}
void RectTransform::SetPivot(Vec2 v) {
    AbsorbNodeMove();
    pivot_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    AbsorbNodeMove();
    anchoredPosition_ = v;
    ApplyLayout();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    AbsorbNodeMove();
    sizeDelta_ = v;
    ApplyLayout();
}
void RectTransform::Stretch() {
    AbsorbNodeMove();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    anchoredPosition_ = {};
    sizeDelta_ = {};
    ApplyLayout();
}
void RectTransform::SetPlacement(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition,
                                 Vec2 sizeDelta) {
    AbsorbNodeMove();
    // Compared after absorbing, so a node moved away from an unchanged placement still counts as a
    // difference and is put back.
    if (anchorMin == anchorMin_ && anchorMax == anchorMax_ &&
        anchoredPosition == anchoredPosition_ && sizeDelta == sizeDelta_)
        return;
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    ApplyLayout();
}
// From here on the size delta is the whole size and the layout leaves the node's position alone;
// no method of the class clears isRoot_.
void RectTransform::SetRootSize(Vec2 size) {
    isRoot_ = true;
    sizeDelta_ = size;
    ApplyLayout();
}

Vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Vec2::Scale(sizeDelta_, pivot_);
}
Vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vec2::Scale(sizeDelta_, Vec2{1, 1} - pivot_);
}

// The opposite edge stays. Anchored x 10, size 100 and pivot 0.5 span -40 to 60; a new minimum of
// -60 gives size 120 and anchored x 0, spanning -60 to 60.
void RectTransform::SetOffsetMin(Vec2 v) {
    AbsorbNodeMove();
    const Vec2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vec2::Scale(offset, Vec2{1, 1} - pivot_);
    ApplyLayout();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    AbsorbNodeMove();
    const Vec2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vec2::Scale(offset, pivot_);
    ApplyLayout();
}

// ScreenPointToLocalPoint takes its axes from this corner order.
std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Rect r = LocalRect();
    const Node& n = GetNode();
    return {n.TransformPoint({r.x, r.y, 0}), n.TransformPoint({r.x, r.YMax(), 0}),
            n.TransformPoint({r.XMax(), r.YMax(), 0}), n.TransformPoint({r.XMax(), r.y, 0})};
}

bool RectTransform::ContainsWorldPoint(Vec3 world) const {
    const Vec3 local = GetNode().InverseTransformPoint(world);
    const Rect r = LocalRect();
    return local.x >= r.x && local.x <= r.XMax() && local.y >= r.y && local.y <= r.YMax();
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, const Camera* camera, Vec2& local) const {
    const Ray ray = camera != nullptr ? camera->ScreenPointToRay(screen)
                                      : Ray{{screen.x, screen.y, -1.0f}, {0, 0, 1}};
    // The rect's plane from its corners, so a zero scale or an edge-on rect simply misses.
    const auto c = WorldCorners();
    const Vec3 u = c[3] - c[0];  // along local x
    const Vec3 v = c[1] - c[0];  // along local y
    const Vec3 n = Vec3::Cross(u, v);
    const float denom = Vec3::Dot(n, ray.direction);
    // Edge-on (to a ten-thousandth of a radian) the rect shows no area.
    if (n.SqrLength() <= 0 || std::fabs(denom) < 1e-4f * n.Length()) return false;
    const float t = Vec3::Dot(n, c[0] - ray.origin) / denom;
    // Without a camera a negative t is kept, so an element behind the ray's start at z -1 is still
    // found.
    if (camera != nullptr && t < 0) return false;
    const Vec3 d = ray.GetPoint(t) - c[0];
    // Solve d = s u + w v in the plane.
    const float uu = Vec3::Dot(u, u), uv = Vec3::Dot(u, v), vv = Vec3::Dot(v, v);
    const float du = Vec3::Dot(d, u), dv = Vec3::Dot(d, v);
    const float det = uu * vv - uv * uv;
    if (det <= 0) return false;
    // The uv terms matter when the world transform skews the rect and its sides are not
    // perpendicular.
    const float s = (du * vv - dv * uv) / det;
    const float w = (dv * uu - du * uv) / det;
    const Rect r = LocalRect();
    // s and w are fractions of the sides and are not clamped: a point beside the rect still
    // returns true, with a position beyond its edges.
    local = {r.x + s * r.width, r.y + w * r.height};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen, const Camera* camera) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screen, camera, local) && LocalRect().Contains(local);
}

}  // namespace engine
