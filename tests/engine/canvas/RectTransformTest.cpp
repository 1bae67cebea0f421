#include "engine/canvas/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/canvas/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"

namespace {

using engine::RectTransform;
using engine::Vec2;

class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Screen::SetSize(1080, 1920); }
    engine::Engine e;
};

TEST_F(RectTransformTest, AnchorsAndPivotPlaceTheChildInItsParent) {
    auto& root = e.CreateObject("root");
    auto& rootRect = root.AddComponent<RectTransform>();
    rootRect.SetRootSize({1000, 2000});
    auto& child = e.CreateObject("child", &root);
    auto& r = child.AddComponent<RectTransform>();
    r.SetAnchors({0, 1}, {0, 1});  // top left
    r.SetPivot({0, 1});
    r.SetSizeDelta({200, 100});
    r.SetAnchoredPosition({10, -20});
    EXPECT_FLOAT_EQ(child.GetNode().LocalPosition().x, -500 + 10);
    EXPECT_FLOAT_EQ(child.GetNode().LocalPosition().y, 1000 - 20);
    EXPECT_EQ(r.LocalRect(), (engine::Rect{0, -100, 200, 100}));

    // A stretched child follows its parent's size.
    auto& fill = e.CreateObject("fill", &root).AddComponent<RectTransform>();
    fill.Stretch();
    EXPECT_EQ(fill.Size(), (Vec2{1000, 2000}));
    rootRect.SetRootSize({500, 500});
    EXPECT_EQ(fill.Size(), (Vec2{500, 500}));
}

// One layout pass down a tree places every element by its parent's rectangle as that parent's
// own anchors, offsets and pivot make it, however deep: a resized root moves a grandchild.
TEST_F(RectTransformTest, OneLayoutPassPlacesEveryLevelByItsParentsRectangle) {
    auto& root = e.CreateObject("root");
    auto& rootRect = root.AddComponent<RectTransform>();
    rootRect.SetRootSize({1000, 2000});
    auto& mid = e.CreateObject("mid", &root);
    auto& m = mid.AddComponent<RectTransform>();
    m.Stretch();
    m.SetOffsetMin({100, 100});
    m.SetOffsetMax({-100, -100});
    m.SetPivot({0, 0});
    auto& leaf = e.CreateObject("leaf", &mid);
    auto& l = leaf.AddComponent<RectTransform>();
    l.SetAnchors({1, 1}, {1, 1});  // the upper right corner of mid
    l.SetPivot({1, 1});
    l.SetSizeDelta({50, 50});
    l.SetAnchoredPosition({-10, -10});
    auto& tip = e.CreateObject("tip", &leaf).AddComponent<RectTransform>();
    tip.Stretch();  // as big as leaf, centred on leaf's pivot

    auto expect = [&](Vec2 midSize) {
        EXPECT_EQ(m.Size(), midSize);
        EXPECT_FLOAT_EQ(leaf.GetNode().LocalPosition().x, midSize.x - 10);
        EXPECT_FLOAT_EQ(leaf.GetNode().LocalPosition().y, midSize.y - 10);
        EXPECT_FLOAT_EQ(tip.Owner().GetNode().LocalPosition().x, -25);
        EXPECT_FLOAT_EQ(tip.Owner().GetNode().LocalPosition().y, -25);
    };
    rootRect.ApplyLayout();
    expect({800, 1800});
    rootRect.SetRootSize({600, 500});
    rootRect.ApplyLayout();
    expect({400, 300});
    // Laid out from the middle of the tree, the same.
    rootRect.SetRootSize({300, 400});
    m.ApplyLayout();
    expect({100, 200});
}

TEST_F(RectTransformTest, OffsetsMoveSingleEdges) {
    auto& root = e.CreateObject("root");
    root.AddComponent<RectTransform>().SetRootSize({1080, 1920});
    auto& r = e.CreateObject("area", &root).AddComponent<RectTransform>();
    r.Stretch();
    // The upper edge down by 40, the lower edge up by 20.
    r.SetOffsetMax(r.OffsetMax() - Vec2{0, 40});
    r.SetOffsetMin(r.OffsetMin() + Vec2{10, 20});
    EXPECT_EQ(r.OffsetMax(), (Vec2{0, -40}));
    EXPECT_EQ(r.OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(r.Size(), (Vec2{1070, 1860}));
    const auto corners = r.WorldCorners();
    EXPECT_FLOAT_EQ(corners[0].y, -960 + 20);
    EXPECT_FLOAT_EQ(corners[2].y, 960 - 40);
    EXPECT_FLOAT_EQ(corners[0].x, -540 + 10);
}

TEST_F(RectTransformTest, ScalerMatchesWidthOrHeightInLogSpace) {
    engine::CanvasScaler s;
    s.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1080, 1920};
    s.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor(540, 960), 0.5f);
    s.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor(2160, 1000), 2.0f);
    s.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(s.ComputeScaleFactor(2160, 1920), std::sqrt(2.0f), 1e-5f);
}

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenInCanvasUnits) {
    auto& o = e.CreateObject("Canvas");
    auto& scaler = o.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {540, 960};
    scaler.matchWidthOrHeight = 1;
    auto& canvas = o.AddComponent<engine::Canvas>();
    canvas.UpdateLayout();
    auto* rt = o.GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->Size(), (Vec2{540, 960}));
    const auto corners = rt->WorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-3);
    EXPECT_NEAR(corners[2].y, 1920, 1e-3);
}

TEST_F(RectTransformTest, ACanvasBelowAnotherRectStillCoversTheScreen) {
    // The parent's rect would place a plain child; a canvas places itself over the screen,
    // even when its rect already had the screen's size.
    auto& holder = e.CreateObject("holder");
    holder.AddComponent<RectTransform>().SetSizeDelta({300, 300});
    auto& o = e.CreateObject("Canvas", &holder);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetSizeDelta({1080, 1920});
    rt.SetAnchoredPosition({100, 100});
    o.AddComponent<engine::Canvas>();
    rt.ApplyLayout();
    EXPECT_TRUE(rt.IsRoot());
    const auto corners = rt.WorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-3);
    EXPECT_NEAR(corners[0].y, 0, 1e-3);
    EXPECT_NEAR(corners[2].x, 1080, 1e-3);
}

TEST_F(RectTransformTest, MovingTheNodeMovesTheAnchoredPosition) {
    auto& root = e.CreateObject("root");
    auto& rootRect = root.AddComponent<RectTransform>();
    rootRect.SetRootSize({1000, 1000});
    auto& child = e.CreateObject("child", &root);
    auto& r = child.AddComponent<RectTransform>();
    r.SetAnchors({0, 1}, {0, 1});  // hangs from the top left corner (-500, 500)
    r.SetAnchoredPosition({100, -100});

    // A tween or a world placement moves the node; the rect follows instead of snapping back.
    child.GetNode().SetLocalPosition({-300, 300, 0});
    EXPECT_EQ(r.AnchoredPosition(), (Vec2{200, -200}));
    rootRect.ApplyLayout();
    EXPECT_EQ(child.GetNode().LocalPosition().XY(), (Vec2{-300, 300}));
    // The move is kept relative to the anchor when the parent changes size.
    rootRect.SetRootSize({2000, 1000});
    EXPECT_EQ(child.GetNode().LocalPosition().XY(), (Vec2{-800, 300}));
    // Edges set after a move start from the moved rect.
    child.GetNode().SetLocalPosition({-700, 300, 0});
    r.SetOffsetMax(r.OffsetMax() + Vec2{10, 0});
    EXPECT_EQ(r.Size(), (Vec2{110, 100}));
    EXPECT_NEAR(r.OffsetMin().x, 250, 1e-4);
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceOrTheAnchoredPlace) {
    auto& root = e.CreateObject("root");
    root.AddComponent<RectTransform>().SetRootSize({1000, 1000});
    auto& a = e.CreateObject("a", &root);
    auto& aRect = a.AddComponent<RectTransform>();
    aRect.SetSizeDelta({400, 400});
    aRect.SetAnchoredPosition({-200, 0});
    auto& b = e.CreateObject("b", &root);
    auto& bRect = b.AddComponent<RectTransform>();
    bRect.SetSizeDelta({400, 400});
    bRect.SetAnchoredPosition({200, 0});
    auto& item = e.CreateObject("item", &a);
    auto& itemRect = item.AddComponent<RectTransform>();
    itemRect.SetAnchoredPosition({50, 0});  // world x -150

    item.SetParent(&b, true);
    itemRect.ApplyLayout();
    EXPECT_NEAR(item.GetNode().Position().x, -150, 1e-4);
    EXPECT_NEAR(itemRect.AnchoredPosition().x, -350, 1e-4);

    item.SetParent(&a, false);
    itemRect.ApplyLayout();
    EXPECT_NEAR(itemRect.AnchoredPosition().x, -350, 1e-4);
    EXPECT_NEAR(item.GetNode().Position().x, -550, 1e-4);
}

}  // namespace
