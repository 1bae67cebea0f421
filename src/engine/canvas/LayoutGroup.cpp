/*
 * Sizes and places UI rects from the top of the tree down. On each object the fitter runs first,
 * then the group, then the children, so every group arranges inside a rect its parent and its own
 * fitter have already set. Groups collect the children that take part, ask for their preferred
 * sizes, which may recurse through nested groups down to labels, and write the results as anchored
 * placements. The working vectors come from a shared pool, since measuring nests. The same fitters
 * and groups can also be run one at a time by a caller that keeps its own list of them.
 */
#include "engine/canvas/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Along and Across let one piece of code serve columns and rows: along is y in a column and x in a
// row, across is the other axis. Make puts the two back together, so Make(50, 200, true) is {200,
// 50}.
float Along(Vec2 v, bool vertical) {
    return vertical ? v.y : v.x;
}
float Across(Vec2 v, bool vertical) {
    return vertical ? v.x : v.y;
}
Vec2 Make(float along, float across, bool vertical) {
    return vertical ? Vec2{across, along} : Vec2{along, across};
}

// Returns the first enabled component that casts to T, passing over disabled ones. Asking for
// LayoutGroup therefore finds a column, row or grid alike.
template <class T>
T* EnabledComponent(const SceneObject& o) {
    for (const auto& component : o.Components())
        if (T* c = ComponentCast<T>(component.get()); c != nullptr && c->Enabled()) return c;
    return nullptr;
}

// A vector borrowed for the length of a scope from a pool of vectors that keep their capacity:
// the layout runs every frame and nests (a group asks its children's groups for their sizes),
// and must not allocate once the pool has grown to the depth of the tree.
template <class T>
class Scratch {
public:
    Scratch() {
        auto& pool = Pool();
        if (!pool.empty()) {
            items_ = std::move(pool.back());
            pool.pop_back();
        }
        // A borrowed vector still holds its last user's items; clearing drops them but keeps the
        // capacity.
        items_.clear();
    }
    ~Scratch() { Pool().push_back(std::move(items_)); }
    // Each vector taken goes back exactly once, which a copy would break.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::vector<T>& operator*() { return items_; }
    std::vector<T>* operator->() { return &items_; }

private:
    // One pool for each item type, shared by all groups and without a lock, so layouts must not
    // run on two threads at once.
    static std::vector<std::vector<T>>& Pool() {
        static std::vector<std::vector<T>> pool;
        return pool;
    }
    std::vector<T> items_;
};

// The size an element's contents ask for: its group's or its label's.
std::optional<Vec2> ContentPreferred(const SceneObject& o) {
    // A group goes before a label on the same object. With neither there is no content size, and
    // callers keep what they have.
    if (const LayoutGroup* g = EnabledComponent<LayoutGroup>(o)) return g->PreferredSize();
    if (const Label* l = EnabledComponent<Label>(o))
        return Vec2{l->PreferredWidth(), l->PreferredHeight()};
    return std::nullopt;
}

// The result is not clamped: a width of 20 with 15 of padding on both sides gives -10.
Vec2 Inner(const RectTransform& rt, const RectOffset& p) {
    const Vec2 s = rt.Size();
    return {s.x - p.left - p.right, s.y - p.top - p.bottom};
}

}  // namespace

// Later sources replace earlier ones: current size, then content, then the layout element for each
// axis on its own. A label asking for 120 by 40 with a preferredHeight of 60 gives 120 by 60. Zero
// counts as set; negative values do not.
Vec2 PreferredSizeOf(const SceneObject& o) {
    const RectTransform* rt = o.GetComponent<RectTransform>();
    Vec2 size = rt != nullptr ? rt->Size() : Vec2{};
    if (const std::optional<Vec2> content = ContentPreferred(o)) size = *content;
    if (const LayoutElement* e = EnabledComponent<LayoutElement>(o)) {
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
    }
    return size;
}

// --- LayoutGroup --------------------------------------------------------------------------------

void LayoutGroup::LayoutChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    for (const Node* n : GetNode().Children()) {
        const SceneObject& child = n->Owner();
        if (!child.IsAlive() || !child.ActiveInHierarchy()) continue;
        const LayoutElement* e = EnabledComponent<LayoutElement>(child);
        // Only an enabled layout element can keep its child out; a disabled one is not found
        // above.
        if (e != nullptr && e->ignoreLayout) continue;
        if (auto* rt = child.GetComponent<RectTransform>()) out.push_back(rt);
    }
}

// Reads the alignment as a cell of a table three wide, so it relies on the values running row by
// row from the top left. Value 5 is column 2, row 1: with 100 by 40 free the offset is {100, 20}.
// If the block is larger than the space, the offset turns negative and a centred block sticks out
// equally on both sides.
Vec2 LayoutGroup::AlignOffset(Vec2 available, Vec2 used) const {
    const Vec2 free = available - used;
    const int a = static_cast<int>(childAlignment);
    const float col = static_cast<float>(a % 3) * 0.5f;  // left, centre, right
    const float row = static_cast<float>(a / 3) * 0.5f;  // top, middle, bottom
    return {free.x * col, free.y * row};
}

// Both anchors sit on the parent's top left corner, so the size delta is the size itself.
// topLeft.y counts down while anchored positions count up, hence the minus sign. A child of 100 by
// 50 at {10, 20} with a centred pivot gets the anchored position {60, -45}.
void LayoutGroup::Place(RectTransform& child, Vec2 topLeft, Vec2 size) {
    const Vec2 pivot = child.Pivot();
    child.SetPlacement({0, 1}, {0, 1},
                       {topLeft.x + size.x * pivot.x, -(topLeft.y + size.y * (1 - pivot.y))}, size);
}

// --- LinearLayoutGroup --------------------------------------------------------------------------

Vec2 LinearLayoutGroup::PreferredSize() const {
    // Adds the sizes along the line and takes the largest across it. A column of heights 30 and 40
    // with spacing 10 and 5 of padding above and below needs 90.
    const bool v = vertical_;
    float along = 0, across = 0;
    Scratch<RectTransform*> scratch;
    LayoutChildren(*scratch);
    const std::vector<RectTransform*>& children = *scratch;
    for (const RectTransform* c : children) {
        const Vec2 s = controlChildSize ? PreferredSizeOf(c->Owner()) : c->Size();
        along += Along(s, v);
        across = std::max(across, Across(s, v));
    }
    // The check matters: size() is unsigned, so subtracting 1 from zero would wrap to a huge
    // number.
    if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
    const Vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
    return Make(along, across, v) + pad;
}

// Works in three passes: set each child's size across, measure along, then place. The middle pass
// must see the sizes set by the first.
void LinearLayoutGroup::Arrange() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (own == nullptr) return;
    const bool v = vertical_;
    const Vec2 inner = Inner(*own, padding);
    Scratch<RectTransform*> scratch;
    LayoutChildren(*scratch);
    const std::vector<RectTransform*>& children = *scratch;
    if (children.empty()) return;

    // Sizes across first: a label's preferred height depends on the width it is given.
    Scratch<float> acrossScratch, alongScratch;
    std::vector<float>& across = *acrossScratch;
    std::vector<float>& along = *alongScratch;
    across.resize(children.size());
    along.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        const Vec2 current = c.Size();
        // Filling the group takes priority over the child's preferred size, which takes priority
        // over its current one.
        across[i] = childForceExpandAcross ? Across(inner, v)
                    : controlChildSize     ? Across(PreferredSizeOf(c.Owner()), v)
                                           : Across(current, v);
        if (Across(current, v) != across[i]) {
            Vec2 delta = c.SizeDelta();
            // A stretched child's size is part anchors, part size delta. With size 300 and delta
            // -20 the anchors give 320, so a target of 200 needs a delta of -120. The size along
            // the line is left as it was.
            const float fromAnchors = Across(current, v) - Across(delta, v);
            delta = Make(Along(delta, v), across[i] - fromAnchors, v);
            c.SetPlacement(c.AnchorMin(), c.AnchorMax(), c.AnchoredPosition(), delta);
        }
    }
    float total = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const RectTransform& c = *children[i];
        along[i] = Along(controlChildSize ? PreferredSizeOf(c.Owner()) : c.Size(), v);
        total += along[i];
    }
    total += spacing * static_cast<float>(children.size() - 1);
    // Negative when the children need more than there is; they are then not shrunk but run past
    // the end.
    const float leftOver = Along(inner, v) - total;
    if (childForceExpandAlong && leftOver > 0) {
        // 60 left over among three children adds 20 to each. The total then equals the inner size,
        // so the alignment offset along the line becomes zero.
        for (float& a : along) a += leftOver / static_cast<float>(children.size());
        total = Along(inner, v);
    }

    // Only the part along the line is used here, so the 0 passed for across has no effect. Each
    // child is aligned across by its own size in the loop.
    const float start = Along(AlignOffset(inner, Make(total, 0, v)), v);
    float pos = start;
    for (size_t i = 0; i < children.size(); ++i) {
        const Vec2 size = Make(along[i], across[i], v);
        const float side = Across(AlignOffset(inner, size), v);
        // Offsets so far are within the padded area; adding the padding makes them relative to the
        // group's own corner, as Place expects.
        const Vec2 at = Make(pos, side, v) + Vec2{padding.left, padding.top};
        Place(*children[i], at, size);
        pos += along[i] + spacing;
    }
}

// --- GridLayoutGroup ----------------------------------------------------------------------------

int GridLayoutGroup::Columns(float innerWidth, size_t count) const {
    // A positive column count is taken as set; otherwise as many cells as fit are counted.
    int c = columns;
    if (c <= 0) {
        const float step = cellSize.x + spacing.x;
        // The last cell needs no spacing after it, so one spacing is added to the width: 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3 columns. A step of zero or less cannot
        // be divided by and gives one column.
        c = step > 0 ? static_cast<int>(std::floor((innerWidth + spacing.x) / step)) : 1;
    }
    c = std::max(1, c);
    // No more columns than children, so a short single row is aligned by the cells it really has.
    // The result is at least 1, as callers divide by it.
    return std::min(c, std::max(1, static_cast<int>(count)));
}

Vec2 GridLayoutGroup::PreferredSize() const {
    const RectTransform* own = GetComponent<RectTransform>();
    Scratch<RectTransform*> scratch;
    LayoutChildren(*scratch);
    const size_t n = scratch->size();
    const Vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
    if (n == 0) return pad;
    // Without a rect the width counts as 0, which matters only when the columns are worked out
    // from it.
    const float innerWidth = own != nullptr ? Inner(*own, padding).x : 0;
    const int cols = Columns(innerWidth, n);
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows =
        static_cast<int>((n + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols));
    return Vec2{static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x,
                static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y} +
           pad;
}

void GridLayoutGroup::Arrange() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (own == nullptr) return;
    Scratch<RectTransform*> scratch;
    LayoutChildren(*scratch);
    const std::vector<RectTransform*>& children = *scratch;
    if (children.empty()) return;
    const Vec2 inner = Inner(*own, padding);
    const int cols = Columns(inner.x, children.size());
    const Vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
    // The padding is taken off again to leave the block of cells alone. That block is aligned as a
    // whole, so an incomplete last row still starts at its left edge.
    const Vec2 start = AlignOffset(inner, PreferredSize() - pad);
    for (size_t i = 0; i < children.size(); ++i) {
        // With 3 columns, child 4 lands in column 1 of row 1, both counted from 0.
        const int col = static_cast<int>(i) % cols;
        const int row = static_cast<int>(i) / cols;
        const Vec2 at{padding.left + start.x + static_cast<float>(col) * (cellSize.x + spacing.x),
                      padding.top + start.y + static_cast<float>(row) * (cellSize.y + spacing.y)};
        // Children take the cell's size whatever their own preferred size is.
        Place(*children[i], at, cellSize);
    }
}

// --- ContentSizeFitter --------------------------------------------------------------------------

void ContentSizeFitter::Fit() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return;
    // Asks for the content size directly, so a layout element on the same object affects its
    // parent group but not this fit.
    const std::optional<Vec2> want = ContentPreferred(Owner());
    if (!want) return;
    // The size from the anchors stays; the size delta makes up the rest.
    const Vec2 fromAnchors = rt->Size() - rt->SizeDelta();
    // An axis that is not fitted keeps this delta. On a fitted one, a rect whose anchors give 100
    // and whose content wants 140 gets a delta of 40.
    Vec2 delta = rt->SizeDelta();
    if (horizontalFit == FitMode::PreferredSize) delta.x = want->x - fromAnchors.x;
    if (verticalFit == FitMode::PreferredSize) delta.y = want->y - fromAnchors.y;
    rt->SetPlacement(rt->AnchorMin(), rt->AnchorMax(), rt->AnchoredPosition(), delta);
}

// --- Running ------------------------------------------------------------------------------------

namespace {
void RunLayoutFrom(SceneObject& o) {
    // An inactive object ends the walk here, so its whole subtree is skipped.
    if (!o.IsAlive() || !o.ActiveInHierarchy()) return;
    // The fitter goes before the group because Arrange reads the rect that Fit has just sized.
    if (ContentSizeFitter* f = EnabledComponent<ContentSizeFitter>(o)) f->Fit();
    if (LayoutGroup* g = EnabledComponent<LayoutGroup>(o)) g->Arrange();
    // By index, not over a copy: this runs for every UI object every frame.
    for (size_t i = 0; i < o.GetNode().ChildCount(); ++i)
        RunLayoutFrom(o.GetNode().Child(i).Owner());
}
}  // namespace

void RunLayout(SceneObject& root) {
    RunLayoutFrom(root);
    if (auto* rt = root.GetComponent<RectTransform>()) rt->ApplyLayout();
}

// Applies the same tests as RunLayoutFrom, so a caller working from a list picks the same
// components. A disabled group, or a second enabled one on the same object, gives false.
bool RunsInLayout(const Component& c) {
    const SceneObject& o = c.Owner();
    if (!o.IsAlive() || !o.ActiveInHierarchy()) return false;
    if (ComponentCast<ContentSizeFitter>(&c) != nullptr)
        return EnabledComponent<ContentSizeFitter>(o) == &c;
    if (ComponentCast<LayoutGroup>(&c) != nullptr) return EnabledComponent<LayoutGroup>(o) == &c;
    return false;
}

// Runs the component without checking that it is enabled or its object active; RunsInLayout
// answers that. A component of neither kind is left alone.
void RunLayoutDriver(Component& c) {
    if (auto* f = ComponentCast<ContentSizeFitter>(&c)) f->Fit();
    if (auto* g = ComponentCast<LayoutGroup>(&c)) g->Arrange();
}

// A group class that overrides OnCreate must call this one too, or the canvas system is never told
// of it.
void LayoutGroup::OnCreate() {
    GetEngine().GetService<CanvasSystem>().RegisterLayoutDriver(*this);
}

// A fitter is not a LayoutGroup, so it registers itself; RunLayoutDriver tells the two kinds apart
// by casting.
void ContentSizeFitter::OnCreate() {
    GetEngine().GetService<CanvasSystem>().RegisterLayoutDriver(*this);
}

}  // namespace engine
