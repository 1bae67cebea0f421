#pragma once
// Automatic layout, for lists whose length the UI does not know beforehand (the sections of a
// scrolling screen, the tiles of a row). A layout group places its active children in a column,
// a row or a grid; a content size fitter sizes its own rect to what its group or label needs; a
// layout element states a child's preferred size or keeps it out of the layout. The canvas
// system runs the layout of every canvas each frame, before the rects are laid out.
//
// A child's preferred size is its layout element's (where set), else its own group's, else its
// label's, else its current size. Groups place children with anchors at their top left.

#include <vector>

#include "engine/canvas/TextLayout.h"
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

class RectTransform;
class SceneObject;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;  // -1: not set
    float preferredHeight = -1;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAlignment childAlignment = TextAlignment::TopLeft;

    // The size the group needs for its children, padding included.
    virtual Vec2 PreferredSize() const = 0;
    // Places the children in the group's rect.
    virtual void Arrange() = 0;

protected:
    // Made known to the canvas system, which runs the groups and fitters of each canvas's
    // tree every frame without walking the whole tree to find them.
    void OnCreate() override;
    // Children that take part: active, with a rect, not ignoring layout.
    void LayoutChildren(std::vector<RectTransform*>& out) const;
    // Where a block of `used` fits in `available` by the alignment (0 = start), per axis; y
    // counts down from the top.
    Vec2 AlignOffset(Vec2 available, Vec2 used) const;
    static void Place(RectTransform& child, Vec2 topLeft, Vec2 size);
};

// A column (vertical) or a row (horizontal) of children, `spacing` apart.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Sizes children to their preferred sizes; otherwise they keep their own.
    bool controlChildSize = true;
    // Across the line children fill the group's inner size; along it they may share the space
    // left over.
    bool childForceExpandAcross = true;
    bool childForceExpandAlong = false;

    Vec2 PreferredSize() const override;
    void Arrange() override;

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

// Equal cells filled row by row from the top left, `columns` to a row (0: as many as fit).
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    int columns = 0;

    Vec2 PreferredSize() const override;
    void Arrange() override;

private:
    int Columns(float innerWidth, size_t count) const;
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;

    // Sets the rect's size on the fitted axes.
    void Fit();

protected:
    void OnCreate() override;  // as a group's
};

// The preferred size of a UI element (see above).
Vec2 PreferredSizeOf(const SceneObject& object);

// Runs the fitters and groups of `root`'s tree, parents before children, then lays the rects
// out again.
void RunLayout(SceneObject& root);

// Whether `c`, a group or a fitter, is the one RunLayout runs on its object: the object active
// and alive, `c` the first enabled component of its kind there.
bool RunsInLayout(const Component& c);
// Runs a fitter's Fit or a group's Arrange.
void RunLayoutDriver(Component& c);

}  // namespace engine
