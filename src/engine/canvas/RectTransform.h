#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta. It drives the x and y of its object's local position, so
// the node places it; the units are canvas units. Moving the node directly (a tween of its
// position, a world placement, a reparenting that keeps the world position) moves the anchored
// position with it: the rect reads the move back before it lays out again.
//
//   size              = parent size * (anchorMax - anchorMin) + sizeDelta
//   local position xy = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//                       + anchoredPosition
//   local rect        = (-pivot * size, size)

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"

namespace engine {

class Camera;

class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const;
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Fills the parent: anchors (0,0)-(1,1), zero offsets.
    void Stretch();
    // Sets anchors, anchored position and size delta at once (a layout group places children
    // so each frame); lays out again only when something changed.
    void SetPlacement(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta);

    // Edges relative to the anchors: lower-left and upper-right corner offsets.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rectangle in this element's own space (origin at the pivot).
    Rect LocalRect() const;
    Vec2 Size() const;
    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;
    // Whether a world point, projected on the element's plane, lies inside its rectangle.
    bool ContainsWorldPoint(Vec3 world) const;
    // The point of this element's plane under a screen point, in its own space: the ray goes
    // from `camera` through the point, or, without a camera (overlay canvases, whose world
    // space is screen pixels), straight along +Z. False when the plane is edge-on, behind the
    // camera or the element has no area.
    bool ScreenPointToLocalPoint(Vec2 screen, const Camera* camera, Vec2& local) const;
    // Whether a screen point lies inside this element's rectangle (min edges in, max edges out).
    bool ContainsScreenPoint(Vec2 screen, const Camera* camera) const;

    // Sets the size of the root rectangle directly (a canvas does this for its own rect).
    void SetRootSize(Vec2 size);
    bool IsRoot() const { return isRoot_; }

    // Re-applies the layout of this element and all below it.
    void ApplyLayout();

    // --- Dirty marks ----------------------------------------------------------------------
    // The setters above lay their element out at once. What changes outside them marks the
    // element for the canvas's next pass instead: its node moved by other code (a tween, a
    // world placement), given a new parent, or a child added below it. Ancestors learn that
    // something below them is marked, so the pass walks only the paths to marked elements and
    // lays out each marked element with everything below it; an unchanged tree costs one
    // look at the root.
    void MarkLayoutDirty();
    bool LayoutDirty() const { return layoutDirty_; }
    // The canvas's pass from a root: lays out what was marked since the last one.
    void ApplyChangedLayout();

protected:
    void OnCreate() override { ApplyLayout(); }

private:
    RectTransform* ParentRect() const;
    Vec2 ParentSize() const;
    // The size within a parent of `parentSize` (a root's is its own), and the rectangle of an
    // element of size `s` about its pivot.
    Vec2 SizeWithin(Vec2 parentSize) const;
    Rect RectOfSize(Vec2 s) const;
    // Where the anchored position is measured from, in the parent's space; false for roots and
    // elements without a parent rect.
    bool AnchorReference(Vec2& reference) const;
    // The same within a parent whose rectangle is `parent` (in its own space).
    Vec2 AnchorReferenceIn(const Rect& parent) const;
    // Takes a move of the node made since the last layout into the anchored position.
    void AbsorbNodeMove();
    void AbsorbNodeMove(Vec2 reference);
    // ApplyLayout below a parent whose rectangle is `parent` (nullptr: none, or this is a root),
    // handing each child this element's rectangle: one pass down the tree, with no walk back up
    // to the root for every element's size.
    void ApplyLayoutWithin(const Rect* parent);
    void ApplyChangedLayoutWithin(const Rect* parent);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
    bool isRoot_ = false;
    bool layoutDirty_ = true;  // to be laid out with everything below at the next pass
    bool belowDirty_ = false;  // some element below is marked
    bool placed_ = false;      // the layout has set the node's position at least once
    Vec2 placedAt_;            // the x and y it set
};

// The RectTransform of an object, added when it has none.
RectTransform& EnsureRectTransform(class SceneObject& object);

}  // namespace engine
