#pragma once
// A recycling list of the in-house library: a UI rectangle inside a scroll view that shows a
// long list with a fixed number of item objects (instantateItemCount), refilled as the list
// scrolls. Its data source says how many items there are, how long each is along the scroll
// direction, and fills an item object for an index (re-using the one it is handed, or making a
// new one).
//
// Item i lies at the offset O(i) along the direction: O(0) is the padding at the start,
// O(i) = O(i-1) + length(i-1) + spacing; offsets are computed when first asked for and kept
// until the next Initialize. Each frame the live window follows the scroll position: an item
// that went more than four item lengths out at the top moves to the end, and while less than
// two item lengths lie ahead at the top, the last item moves to the front (indexes before 0
// are inactive placeholders). The list itself never allocates in a steady frame.

#include <vector>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollView.h"
#include "engine/core/Component.h"

namespace PaxLib {

class UITableDataProvider {
public:
    virtual ~UITableDataProvider() = default;
    virtual int DataCount() const = 0;
    // The item's length along the scroll direction.
    virtual float GetItemScale(int index) = 0;
    // The item object for `index`: `recyclableItem` refilled (it may be null), or a new one.
    virtual engine::RectTransform* GetItem(int index, engine::RectTransform* recyclableItem) = 0;
};

class UITableView : public engine::Component {
public:
    struct Padding {
        int top = 0, right = 0, bottom = 0, left = 0;
    };
    enum class Direction { Vertical = 0, Horizontal = 1 };

    Padding padding;
    int spacing = 0;
    Direction direction = Direction::Vertical;
    int instantateItemCount = 7;
    std::vector<engine::Handle<engine::RectTransform>> items;
    float diffPreFramePosition = 0;
    int currentItemNo = 0;
    std::vector<float> positionCaches;
    UITableDataProvider* dataProvider = nullptr;
    engine::Handle<engine::RectTransform> rectTransform;

    void Initialize(UITableDataProvider* provider);
    void Reflesh() { Initialize(dataProvider); }
    void ScrollToItem(int index);

    // The content's anchored x (horizontal) or minus its anchored y (vertical).
    float ScrollPosition() const;
    // The source's length for the index clamped into the list; 0 without a source or data.
    float GetItemScale(int index) const;
    engine::Vec2 GetItemPosition(int index);

    void VisitHandles(engine::HandleVisitor& v) override {
        v(items);
        v(rectTransform, scrollView_);
    }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float Offset(int index);
    void Place(size_t slot, int index);
    engine::RectTransform* Rect();

    engine::Handle<engine::ScrollView> scrollView_;
};

}  // namespace PaxLib
