#include "engine/canvas/LayoutGroup.h"

#include <gtest/gtest.h>

#include "engine/canvas/CanvasFixture.h"
#include "engine/canvas/Label.h"

namespace {

using engine::RectTransform;
using engine::Vec2;

class LayoutGroupTest : public canvastest::CanvasFixture {
protected:
    // A 400-wide list hanging from the top of the screen (x 340 to 740), sized to its content.
    void SetUp() override {
        canvas = &MakeCanvas();
        list = &e.CreateObject("list", &canvas->Owner());
        auto& rt = list->AddComponent<RectTransform>();
        rt.SetAnchors({0.5f, 1}, {0.5f, 1});
        rt.SetPivot({0.5f, 1});
        rt.SetSizeDelta({400, 0});
        list->AddComponent<engine::ContentSizeFitter>();
    }
    RectTransform& Item(engine::SceneObject& parent, const char* name, Vec2 size) {
        return *MakeRect(parent, name, {0, 0}, size).GetComponent<RectTransform>();
    }
    // Bottom-left and top-right corners on the screen.
    static std::pair<Vec2, Vec2> Box(const RectTransform& rt) {
        const auto c = rt.WorldCorners();
        return {c[0].XY(), c[2].XY()};
    }
    engine::Canvas* canvas = nullptr;
    engine::SceneObject* list = nullptr;
};

TEST_F(LayoutGroupTest, AColumnStacksItsChildrenAndTheFitterSizesIt) {
    auto& group = list->AddComponent<engine::VerticalLayoutGroup>();
    group.padding = {0, 0, 10, 20};
    group.spacing = 5;
    RectTransform& first = Item(*list, "first", {80, 100});
    Item(*list, "hidden", {80, 500}).Owner().SetActive(false);
    RectTransform& apart = Item(*list, "apart", {80, 500});
    apart.Owner().AddComponent<engine::LayoutElement>().ignoreLayout = true;
    RectTransform& second = Item(*list, "second", {80, 50});
    host.RunFrame();

    EXPECT_EQ(Box(first), (std::pair<Vec2, Vec2>{{340, 1810}, {740, 1910}}));
    EXPECT_EQ(Box(second), (std::pair<Vec2, Vec2>{{340, 1755}, {740, 1805}}));
    EXPECT_EQ(list->GetComponent<RectTransform>()->Size(), (Vec2{400, 185}));
    EXPECT_EQ(apart.Size(), (Vec2{80, 500}));  // left where it was

    // A new item extends the list in the next frame.
    RectTransform& third = Item(*list, "third", {80, 40});
    third.Owner().AddComponent<engine::LayoutElement>().preferredHeight = 60;
    host.RunFrame();
    EXPECT_EQ(Box(third), (std::pair<Vec2, Vec2>{{340, 1690}, {740, 1750}}));
    EXPECT_EQ(list->GetComponent<RectTransform>()->Size(), (Vec2{400, 250}));
}

TEST_F(LayoutGroupTest, NestedGroupsReportTheirContentUpwards) {
    list->AddComponent<engine::VerticalLayoutGroup>();
    for (const char* name : {"sectionA", "sectionB"}) {
        engine::SceneObject& section = MakeRect(*list, name, {0, 0}, {10, 10});
        section.AddComponent<engine::VerticalLayoutGroup>().spacing = 10;
        Item(section, "row1", {100, 100});
        Item(section, "row2", {100, 100});
    }
    host.RunFrame();
    EXPECT_EQ(list->GetComponent<RectTransform>()->Size(), (Vec2{400, 420}));
    const auto b = Box(*list->GetNode().Child(1).Owner().GetComponent<RectTransform>());
    EXPECT_EQ(b, (std::pair<Vec2, Vec2>{{340, 1500}, {740, 1710}}));
}

TEST_F(LayoutGroupTest, ARowKeepsItsTilesWidthsAndCentresThem) {
    list->GetComponent<engine::ContentSizeFitter>()->SetEnabled(false);
    list->GetComponent<RectTransform>()->SetSizeDelta({400, 200});
    auto& row = list->AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 10;
    row.childForceExpandAcross = false;
    row.childAlignment = engine::TextAlignment::MiddleCenter;
    RectTransform* tiles[3];
    for (int i = 0; i < 3; ++i) tiles[i] = &Item(*list, "tile", {100, 100});
    host.RunFrame();
    // 320 units of tiles in 400: 40 free on the left.
    EXPECT_EQ(Box(*tiles[0]), (std::pair<Vec2, Vec2>{{380, 1770}, {480, 1870}}));
    EXPECT_EQ(Box(*tiles[2]), (std::pair<Vec2, Vec2>{{600, 1770}, {700, 1870}}));
}

TEST_F(LayoutGroupTest, AGridFillsRowsOfEqualCells) {
    auto& grid = list->AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.spacing = {10, 10};
    grid.columns = 3;
    grid.childAlignment = engine::TextAlignment::TopCenter;
    RectTransform* cells[7];
    for (auto*& c : cells) c = &Item(*list, "cell", {30, 30});
    host.RunFrame();
    EXPECT_EQ(list->GetComponent<RectTransform>()->Size(), (Vec2{400, 320}));
    // 320 wide in 400: 40 free on either side.
    EXPECT_EQ(Box(*cells[0]), (std::pair<Vec2, Vec2>{{380, 1820}, {480, 1920}}));
    EXPECT_EQ(Box(*cells[4]), (std::pair<Vec2, Vec2>{{490, 1710}, {590, 1810}}));
    EXPECT_EQ(Box(*cells[6]), (std::pair<Vec2, Vec2>{{380, 1600}, {480, 1700}}));
}

TEST_F(LayoutGroupTest, ALabelInAColumnWrapsAtTheColumnWidth) {
    list->AddComponent<engine::VerticalLayoutGroup>();
    engine::SceneObject& o = MakeRect(*list, "text", {0, 0}, {1000, 10});
    auto& label = o.AddComponent<engine::Label>();
    label.fontSize = 40;
    label.SetText("a text long enough to wrap onto several lines in the column");
    host.RunFrame();
    EXPECT_EQ(o.GetComponent<RectTransform>()->Size().x, 400);
    EXPECT_GT(label.LineCount(), 1);
    EXPECT_NEAR(o.GetComponent<RectTransform>()->Size().y, label.PreferredHeight(), 1e-3);
    EXPECT_NEAR(list->GetComponent<RectTransform>()->Size().y, label.PreferredHeight(), 1e-3);
}

}  // namespace
