// The recycling table view on a list of a thousand rows inside a real scroll view.

#include "ui/paxlib/UITableView.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectMask.h"
#include "support/UiSceneFixture.h"

namespace {

// Rows 100 units high, every tenth one 200; each item is a label with its index.
class Rows : public PaxLib::UITableDataProvider {
public:
    // count only sets what DataCount reports; no row exists until the table asks for it through
    // GetItem.
    explicit Rows(engine::Engine& e, int count) : e_(e), count_(count) {}
    int DataCount() const override { return count_; }
    // Indexes 9, 19, 29 and so on are double height, so a row's offset cannot be had by
    // multiplying its index by one fixed height.
    float GetItemScale(int index) override { return index % 10 == 9 ? 200.0f : 100.0f; }
    // Builds a row only when handed no recyclable one, and otherwise just rewrites the label. made
    // therefore counts the objects built, while asked counts the fills per data index.
    engine::RectTransform* GetItem(int index, engine::RectTransform* recyclable) override {
        engine::RectTransform* item = recyclable;
        if (item == nullptr) {
            engine::SceneObject& o = e_.CreateObject("Row");
            item = &o.AddComponent<engine::RectTransform>();
            // Anchors and pivot at the top left make the anchored position the distance from the
            // table's top-left corner, with y negative downwards.
            item->SetAnchors({0, 1}, {0, 1});
            item->SetPivot({0, 1});
            item->SetSizeDelta({600, 100});
            o.AddComponent<engine::Label>();
            ++made;
        }
        item->Owner().GetComponent<engine::Label>()->SetText(std::to_string(index));
        ++asked[index];
        return item;
    }
    int made = 0;
    std::map<int, int> asked;

private:
    engine::Engine& e_;
    int count_;
};

class UITableViewTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        engine::SceneObject& viewObject = e.CreateObject("View", &canvas->Owner());
        auto& viewRect = viewObject.AddComponent<engine::RectTransform>();
        viewRect.SetSizeDelta({600, 800});
        viewObject.AddComponent<engine::Image>().color = engine::Color::Clear();
        viewObject.AddComponent<engine::RectMask>();
        scroll = &viewObject.AddComponent<engine::ScrollView>();
        // Without inertia, the position a test sets is not carried further by leftover velocity in
        // later frames.
        scroll->inertia = false;
        engine::SceneObject& tableObject = e.CreateObject("Table", &viewObject);
        auto& rect = tableObject.AddComponent<engine::RectTransform>();
        rect.SetAnchors({0, 1}, {1, 1});
        rect.SetPivot({0.5f, 1});
        rect.SetSizeDelta({0, 0});
        table = &tableObject.AddComponent<PaxLib::UITableView>();
        // The first value is the gap before item 0 and the third the gap after the last item,
        // which the offsets test counts as 20 and 30.
        table->padding = {20, 0, 30, 10};
        table->spacing = 4;
        host.RunFrame();
    }
    // The data indexes of the active items, in the table's item order.
    std::vector<int> LiveIndexes() {
        // Reads the indexes back from the label texts instead of the table's own bookkeeping, so
        // an item that was moved but not refilled shows up as a wrong number.
        std::vector<int> out;
        for (const auto& h : table->items)
            if (h && h->Owner().ActiveSelf())
                out.push_back(std::stoi(h->Owner().GetComponent<engine::Label>()->Text()));
        return out;
    }
    // Moves the content directly, without a finger, then runs a frame so the table can react. A
    // larger position lies further down the list.
    void ScrollTo(float position) {
        table->rectTransform->SetAnchoredPosition({0, position});
        host.RunFrame();
    }

    engine::ScrollView* scroll = nullptr;
    PaxLib::UITableView* table = nullptr;
};

TEST_F(UITableViewTest, OffsetsAddTheLengthsAndSpacingFromThePadding) {
    Rows rows(e, 1000);
    table->Initialize(&rows);
    // An index below zero gives the origin, without the padding.
    EXPECT_EQ(table->GetItemPosition(-3), engine::Vec2(0, 0));
    EXPECT_EQ(table->GetItemPosition(0), engine::Vec2(0, -20));
    EXPECT_EQ(table->GetItemPosition(1), engine::Vec2(0, -124));
    // Ten items precede item 10: nine of 100 + 4 and one of 200 + 4, so its top is at 20 + 936 +
    // 204 = 1160.
    EXPECT_EQ(table->GetItemPosition(10), engine::Vec2(0, -(20 + 9 * 104 + 204)));
    EXPECT_FLOAT_EQ(table->GetItemScale(-5), 100);    // clamped to the first
    EXPECT_FLOAT_EQ(table->GetItemScale(5000), 200);  // clamped to the last (999)
    // Padding at both ends and every item's length and spacing.
    EXPECT_FLOAT_EQ(table->rectTransform->SizeDelta().y, 20 + 30 + 900 * 104 + 100 * 204);
    // SetUp leaves the scroll view's content and axes alone; the table has set them itself by now.
    EXPECT_EQ(scroll->content.Get(), table->rectTransform.Get());
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_TRUE(scroll->vertical);
}

TEST_F(UITableViewTest, SevenItemObjectsServeAThousandRowsAsTheListScrolls) {
    Rows rows(e, 1000);
    table->Initialize(&rows);
    host.RunFrame();
    EXPECT_EQ(rows.made, 7);
    // At the top two placeholders lie before item 0.
    EXPECT_EQ(table->currentItemNo, -2);
    EXPECT_EQ(LiveIndexes(), (std::vector<int>{0, 1, 2, 3, 4}));

    // Far down, a little at a time, as a finger would.
    for (float y = 0; y <= 52000; y += 90) ScrollTo(y);
    // Steps of 90 are shorter than the smallest row pitch of 104, so one step moves past at most
    // one row start.
    EXPECT_EQ(rows.made, 7);
    const std::vector<int> live = LiveIndexes();
    ASSERT_EQ(live.size(), 7u);
    // Consecutive numbers in item order mean the item list itself is rotated as rows are recycled.
    for (size_t i = 1; i < live.size(); ++i) EXPECT_EQ(live[i], live[0] + static_cast<int>(i));
    // Each item sits where its index says, and the visible rows are among them.
    for (const auto& h : table->items) {
        const int index = std::stoi(h->Owner().GetComponent<engine::Label>()->Text());
        EXPECT_EQ(h->AnchoredPosition(), table->GetItemPosition(index)) << index;
    }
    // Ten rows take 9 * 104 + 204 = 1140, or 114 each on average. 52000 / 114 gives 456, so the
    // live rows must reach into the range 451 to 456.
    const int firstVisible = static_cast<int>(52000 / 114.0f) - 5;
    EXPECT_LE(live.front(), firstVisible + 5);
    EXPECT_GE(live.back(), firstVisible);

    // And back to the top.
    for (float y = 52000; y >= 0; y -= 90) ScrollTo(y);
    // The loop stops at 70, since 577 steps of 90 cover 51930, so the last stretch is done here.
    ScrollTo(0);
    EXPECT_EQ(LiveIndexes(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rows.made, 7);
}

TEST_F(UITableViewTest, RefleshRefillsTheLiveItemsInPlace) {
    Rows rows(e, 1000);
    table->Initialize(&rows);
    for (float y = 0; y <= 2000; y += 90) ScrollTo(y);
    const int first = table->currentItemNo;
    // Forgets the fills made while scrolling, so the counts below belong to Reflesh alone.
    rows.asked.clear();
    table->Reflesh();
    EXPECT_EQ(table->currentItemNo, first);
    EXPECT_EQ(rows.made, 7);
    // The window may begin at a negative placeholder index, for which no data is requested; hence
    // the lower bound of 0.
    for (int i = std::max(first, 0); i < first + 7; ++i) EXPECT_EQ(rows.asked[i], 1) << i;
}

TEST_F(UITableViewTest, ScrollToItemSetsTheNormalizedPosition) {
    Rows rows(e, 100);
    table->Initialize(&rows);
    host.RunFrame();
    const float content = table->rectTransform->Size().y;
    const float view = 800;
    table->ScrollToItem(50);
    // The target is the item's centre by index, 50.5 / 100, less half a view, over the scrollable
    // share. With a content of 11450 that gives f of about 0.505. The normalized position runs
    // from 1 at the top to 0 at the bottom, hence 1 - f.
    const float f = (50.5f / 100 - (view / 2) / content) / (1 - view / content);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - f, 1e-3f);
    // For the end items the same formula leaves the range 0 to 1, below it for item 0 and above it
    // for item 99, so the results are clamped.
    table->ScrollToItem(0);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-3f);
    table->ScrollToItem(99);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-3f);
}

TEST_F(UITableViewTest, AShortListDoesNotScrollToAnItem) {
    Rows rows(e, 3);
    table->Initialize(&rows);
    host.RunFrame();
    const float before = scroll->VerticalNormalizedPosition();
    // Three rows take 20 + 30 + 3 * 104 = 362, less than the view's 800, so there is no scrollable
    // range to divide by.
    table->ScrollToItem(2);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), before);
    EXPECT_EQ(LiveIndexes(), (std::vector<int>{0, 1, 2}));
}

}  // namespace
