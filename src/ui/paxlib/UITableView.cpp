/*
 * Moves a fixed set of item objects along a longer list. Initialize fills the slots and sets the
 * content length; OnUpdate then compares the scroll position with diffPreFramePosition and rotates
 * slots from one end to the other, refilling just the moved one. Slot k stands for index
 * currentItemNo + k, so items, currentItemNo and diffPreFramePosition must change together.
 */
#include "ui/paxlib/UITableView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace PaxLib {

engine::RectTransform* UITableView::Rect() {
    if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
    return rectTransform.Get();
}

void UITableView::OnStart() {
    // Rect() also caches the rectangle, without which ScrollPosition reads 0.
    engine::RectTransform* rect = Rect();
    engine::Node* parent = GetNode().Parent();
    engine::ScrollView* scroll =
        parent != nullptr ? parent->Owner().GetComponentInParent<engine::ScrollView>() : nullptr;
    if (scroll == nullptr) return;
    scrollView_ = scroll;
    scroll->horizontal = direction == Direction::Horizontal;
    scroll->vertical = direction == Direction::Vertical;
    scroll->content = rect;
}

float UITableView::ScrollPosition() const {
    const engine::RectTransform* rect = rectTransform.Get();
    if (rect == nullptr) return 0;
    const engine::Vec2 p = rect->AnchoredPosition();
    // Scrolling forwards makes this value fall in both directions, so OnUpdate needs one set of
    // comparisons.
    return direction == Direction::Horizontal ? p.x : -p.y;
}

float UITableView::GetItemScale(int index) const {
    if (dataProvider == nullptr) return 0;
    const int count = dataProvider->DataCount();
    if (count <= 0) return 0;
    // Placeholder indexes borrow the length of the nearest end item, which lets the window step
    // past either end of the list.
    return dataProvider->GetItemScale(std::clamp(index, 0, count - 1));
}

float UITableView::Offset(int index) {
    if (positionCaches.empty())
        positionCaches.push_back(
            static_cast<float>(direction == Direction::Horizontal ? padding.left : padding.top));
    // Fills the cache up to the index, which must not be negative. A padding of 10, lengths of 100
    // and a spacing of 5 give 10, 115, 220.
    while (static_cast<int>(positionCaches.size()) <= index) {
        const int i = static_cast<int>(positionCaches.size());
        positionCaches.push_back(positionCaches.back() + GetItemScale(i - 1) +
                                 static_cast<float>(spacing));
    }
    return positionCaches[static_cast<size_t>(index)];
}

engine::Vec2 UITableView::GetItemPosition(int index) {
    if (index < 0) return {0, 0};
    const float o = Offset(index);
    return direction == Direction::Horizontal ? engine::Vec2{o, 0} : engine::Vec2{0, -o};
}

void UITableView::Place(size_t slot, int index) {
    engine::RectTransform* recyclable = items[slot].Get();
    const int count = dataProvider != nullptr ? dataProvider->DataCount() : 0;
    if (index < 0 || index >= count) {
        if (recyclable != nullptr) recyclable->Owner().SetActive(false);
        return;
    }
    engine::RectTransform* item = dataProvider->GetItem(index, recyclable);
    if (item == nullptr) return;
    // The source may answer with another object than the one it was handed; the slot then adopts
    // it.
    if (item != recyclable) {
        item->Owner().SetParent(&Owner(), false);
        items[slot] = item;
    }
    item->SetAnchoredPosition(GetItemPosition(index));
    item->Owner().SetActive(true);
}

void UITableView::Initialize(UITableDataProvider* provider) {
    // Held as a plain pointer, so the source must stay alive while the view uses it.
    dataProvider = provider;
    if (!items.empty()) {
        // Lengths may have changed, so old offsets are dropped before any slot is placed; the
        // window stays where it was.
        positionCaches.clear();
        for (size_t i = 0; i < items.size(); ++i) Place(i, currentItemNo + static_cast<int>(i));
    } else {
        items.resize(static_cast<size_t>(std::max(0, instantateItemCount)));
        for (size_t i = 0; i < items.size(); ++i) Place(i, static_cast<int>(i));
    }
    engine::RectTransform* rect = Rect();
    if (rect == nullptr) return;
    const int count = dataProvider != nullptr ? dataProvider->DataCount() : 0;
    float length = direction == Direction::Horizontal
                       ? static_cast<float>(padding.left + padding.right)
                       : static_cast<float>(padding.top + padding.bottom);
    // Spacing is added after the last item too: three items of 100, a spacing of 5 and paddings of
    // 10 and 10 make 335.
    for (int i = 0; i < count; ++i) length += GetItemScale(i) + static_cast<float>(spacing);
    engine::Vec2 size = rect->SizeDelta();
    (direction == Direction::Horizontal ? size.x : size.y) = length;
    rect->SetSizeDelta(size);
}

void UITableView::OnUpdate() {
    if (dataProvider == nullptr || items.empty()) return;
    const float position = ScrollPosition();
    const int n = static_cast<int>(items.size());
    const float gap = static_cast<float>(spacing);
    // With length 100 and spacing 5 the limit is -420. At position -430 the first slot moves to
    // the end and diffPreFramePosition becomes -105; the difference is then -325 and the loop
    // stops. A fast scroll can move several slots in one frame, and a length of 0 ends the loop.
    for (float s = GetItemScale(currentItemNo);
         s > 0 && position - diffPreFramePosition < -4 * (s + gap);
         s = GetItemScale(currentItemNo)) {
        std::rotate(items.begin(), items.begin() + 1, items.end());
        Place(items.size() - 1, currentItemNo + n);
        diffPreFramePosition -= s + gap;
        ++currentItemNo;
    }
    // With the same lengths the limit is -210. A list at rest at position 0 steps back twice, to
    // currentItemNo -2, and so keeps two placeholders ahead. The distance between the two limits
    // keeps items of equal length from bouncing between the ends.
    for (float s = GetItemScale(currentItemNo + n - 1);
         s > 0 && position - diffPreFramePosition > -2 * (s + gap);
         s = GetItemScale(currentItemNo + n - 1)) {
        std::rotate(items.rbegin(), items.rbegin() + 1, items.rend());
        // Lowered before Place, because the front slot takes the new first index.
        --currentItemNo;
        Place(0, currentItemNo);
        diffPreFramePosition += GetItemScale(currentItemNo) + gap;
    }
}

void UITableView::ScrollToItem(int index) {
    engine::RectTransform* rect = Rect();
    engine::ScrollView* scroll = scrollView_.Get();
    engine::Node* parentNode = GetNode().Parent();
    if (rect == nullptr || scroll == nullptr || parentNode == nullptr || dataProvider == nullptr)
        return;
    const auto* parent = parentNode->Owner().GetComponent<engine::RectTransform>();
    const int count = dataProvider->DataCount();
    if (parent == nullptr || count <= 0) return;
    const bool horizontal = direction == Direction::Horizontal;
    const float content = horizontal ? rect->Size().x : rect->Size().y;
    const float view = horizontal ? parent->Size().x : parent->Size().y;
    // Content that fits has nothing to scroll, and equal lengths would make the divisor below 0.
    if (content <= view) return;
    // Aims the item's middle at the middle of the view, treating items as equally long. For index
    // 4 of 10, content 1000 and view 200, it is (0.45 - 0.1) / 0.8 = 0.4375, or 350 of the 800
    // that can scroll.
    const float f =
        ((static_cast<float>(index) + 0.5f) / static_cast<float>(count) - (view / 2) / content) /
        (1 - view / content);
    // Items near the ends cannot be centred and are clamped. The vertical position counts from the
    // bottom, hence 1 - f.
    if (horizontal)
        scroll->SetHorizontalNormalizedPosition(std::clamp(f, 0.0f, 1.0f));
    else
        scroll->SetVerticalNormalizedPosition(std::clamp(1 - f, 0.0f, 1.0f));
}

}  // namespace PaxLib
