#include "engine/canvas/CanvasSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/canvas/CanvasFixture.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectMask.h"
#include "engine/render/Camera.h"

namespace {

using canvastest::kCentre;
using engine::Vec2;

// Logs every pointer event it receives as "<object>.<event>".
class PointerLog : public engine::Component,
                   public engine::PointerEnterHandler,
                   public engine::PointerExitHandler,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::PointerClickHandler {
public:
    explicit PointerLog(std::vector<std::string>& log) : log_(&log) {}
    void OnPointerEnter(engine::PointerEventData&) override { Say("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Say("exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Say("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Say("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Say("click"); }

private:
    void Say(const char* what) { log_->push_back(Name() + "." + what); }
    std::vector<std::string>* log_;
};

// A graphic that builds no geometry, as an invisible touch catcher does.
class EmptyGraphic : public engine::Graphic {
protected:
    void OnPopulateMesh(engine::UiMesh& mesh) override { mesh.Clear(); }
};

class CanvasSystemTest : public canvastest::CanvasFixture {
protected:
    // panel 400×400 at the centre; a [-150, 50] and b [-50, 150] across it, b the later
    // sibling; a1 [-75, -25] inside a.
    void BuildPanel() {
        canvas = &MakeCanvas();
        engine::SceneObject& root = canvas->Owner();
        panel = &MakeImage(root, "panel", {0, 0}, {400, 400}).Owner();
        a = &MakeImage(*panel, "a", {-50, 0}, {200, 200}).Owner();
        MakeImage(*a, "a1", {0, 0}, {50, 50});
        b = &MakeImage(*panel, "b", {50, 0}, {200, 200}).Owner();
    }
    std::vector<std::string> NamesAt(Vec2 screen) {
        std::vector<std::string> names;
        for (const auto& hit : System().RaycastAll(screen)) names.push_back(hit.object->Name());
        return names;
    }
    engine::Canvas* canvas = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* a = nullptr;
    engine::SceneObject* b = nullptr;
};

TEST_F(CanvasSystemTest, HitsAreTopmostFirstThroughNestedRects) {
    BuildPanel();
    struct Case {
        Vec2 at;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{0, 0}, {"b", "a", "panel"}},
        {{-60, 0}, {"a1", "a", "panel"}},
        {{-40, 0}, {"b", "a1", "a", "panel"}},  // b is drawn after all of a's tree
        {{180, 180}, {"panel"}},
        {{300, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NamesAt(kCentre + c.at), c.names) << c.at.x << "," << c.at.y;
}

TEST_F(CanvasSystemTest, HitsSkipInactiveDisabledAndNonTargetGraphics) {
    BuildPanel();
    const Vec2 p = kCentre + Vec2{0, 0};
    b->SetActive(false);
    EXPECT_EQ(TopAt(p), "a");
    b->SetActive(true);
    b->GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(TopAt(p), "a");
    a->GetComponent<engine::Image>()->SetEnabled(false);
    EXPECT_EQ(TopAt(p), "panel");
    panel->AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(TopAt(p), "");
    EXPECT_FALSE(System().IsPointerOverUi(p));
}

TEST_F(CanvasSystemTest, AGraphicWithoutGeometryIsInvisibleButTakesHits) {
    canvas = &MakeCanvas();
    engine::SceneObject& catcher = MakeRect(canvas->Owner(), "catcher", {0, 0}, {100, 100});
    catcher.AddComponent<EmptyGraphic>();
    EXPECT_EQ(TopAt(kCentre), "catcher");
    EXPECT_TRUE(System().BuildDrawList(*canvas).items.empty());
}

TEST_F(CanvasSystemTest, CanvasesAreOrderedBySortingOrderThenByEnabling) {
    engine::Canvas& low = MakeCanvas("low", 5);
    MakeImage(low.Owner(), "lowImage", {0, 0}, {100, 100});
    engine::Canvas& high = MakeCanvas("high", 10);
    MakeImage(high.Owner(), "highImage", {0, 0}, {100, 100});
    EXPECT_EQ(TopAt(kCentre), "highImage");
    low.sortingOrder = 20;
    EXPECT_EQ(TopAt(kCentre), "lowImage");
    high.sortingOrder = 20;  // equal: the one enabled later is on top
    EXPECT_EQ(TopAt(kCentre), "highImage");
    low.SetEnabled(false);
    low.SetEnabled(true);
    EXPECT_EQ(TopAt(kCentre), "lowImage");
    EXPECT_EQ(System().Canvases(), (std::vector<engine::Canvas*>{&high, &low}));
    low.SetEnabled(false);  // a disabled canvas shows and takes nothing
    EXPECT_EQ(TopAt(kCentre), "highImage");
    high.Owner().SetActive(false);
    EXPECT_EQ(TopAt(kCentre), "");
}

TEST_F(CanvasSystemTest, MasksClipHitsAndDrawing) {
    canvas = &MakeCanvas();
    engine::SceneObject& view = MakeRect(canvas->Owner(), "view", {0, 0}, {100, 100});
    view.AddComponent<engine::RectMask>();
    MakeImage(view, "item", {0, 80}, {100, 100});  // y from 30 to 130, half outside the view
    EXPECT_EQ(TopAt(kCentre + Vec2{0, 40}), "item");
    EXPECT_EQ(TopAt(kCentre + Vec2{0, 60}), "");
    const engine::UiDrawList list = System().BuildDrawList(*canvas);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_TRUE(list.items[0].clipped);
    EXPECT_EQ(list.items[0].clipRect, (engine::Rect{-50, -50, 100, 100}));
}

TEST_F(CanvasSystemTest, TheInputAsksTheCanvasWhetherAPointerIsOverTheUi) {
    BuildPanel();
    engine::Input& input = e.GetInput();
    host.FingerDown(kCentre);
    host.RunFrame();
    EXPECT_TRUE(input.IsPointerOverUi(0));
    host.FingerMove(kCentre + Vec2{300, 0});
    host.RunFrame();
    EXPECT_FALSE(input.IsPointerOverUi(0));
    input.MouseMove(kCentre + Vec2{100, 100});
    EXPECT_TRUE(input.IsPointerOverUi(-1));
}

// Within a frame the pointer's own hit test answers for its point, as long as what it hit is
// still there; other points, and a hit graphic that has gone, are tested afresh.
TEST_F(CanvasSystemTest, TheFramesPointerHitAnswersForItsPointUntilItsGraphicGoes) {
    BuildPanel();
    host.FingerDown(kCentre);
    host.RunFrame();
    EXPECT_TRUE(System().IsPointerOverUi(kCentre));
    EXPECT_FALSE(System().IsPointerOverUi(kCentre + Vec2{300, 0}));
    // Everything under the point goes: the graphic hit is gone, so the point is tested again.
    panel->SetActive(false);
    EXPECT_FALSE(System().IsPointerOverUi(kCentre));
    panel->SetActive(true);
    EXPECT_TRUE(System().IsPointerOverUi(kCentre));
}

TEST_F(CanvasSystemTest, ACameraCanvasIsHitThroughItsCamera) {
    engine::SceneObject& camObject = e.CreateObject("UiCamera");
    auto& cam = camObject.AddComponent<engine::Camera>();
    cam.orthographic = true;
    camObject.GetNode().SetPosition({0, 0, -10});
    canvas = &MakeCanvas();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = &cam;
    canvas->planeDistance = 5;
    engine::SceneObject& card = MakeImage(canvas->Owner(), "card", {270, 0}, {200, 200}).Owner();
    host.RunFrame();
    EXPECT_EQ(TopAt(kCentre + Vec2{270, 0}), "card");
    EXPECT_EQ(TopAt(kCentre), "");
    // Turned edge-on, as a card halfway through a flip, it is hit nowhere.
    card.GetNode().SetLocalEulerAngles({0, 90, 0});
    EXPECT_EQ(TopAt(kCentre + Vec2{270, 0}), "");
    card.GetNode().SetLocalEulerAngles({0, 60, 0});  // half as wide on screen
    EXPECT_EQ(TopAt(kCentre + Vec2{270 + 40, 0}), "card");
    EXPECT_EQ(TopAt(kCentre + Vec2{270 + 60, 0}), "");
}

TEST_F(CanvasSystemTest, EventsBubbleToTheNearestHandlerAndClickNeedsDownAndUpOnIt) {
    std::vector<std::string> log;
    canvas = &MakeCanvas();
    engine::SceneObject& left = MakeImage(canvas->Owner(), "left", {-100, 0}, {100, 100}).Owner();
    left.AddComponent<PointerLog>(log);
    MakeImage(left, "leftLabel", {0, 0}, {50, 50});  // no handler of its own
    engine::SceneObject& right = MakeImage(canvas->Owner(), "right", {100, 0}, {100, 100}).Owner();
    right.AddComponent<PointerLog>(log);

    Tap(kCentre + Vec2{-100, 0});  // on the child: bubbles to left
    EXPECT_EQ(log, (std::vector<std::string>{"left.enter", "left.down", "left.up", "left.click",
                                             "left.exit"}));
    log.clear();

    host.FingerDown(kCentre + Vec2{-100, 0});
    host.RunFrame();
    host.FingerMove(kCentre + Vec2{100, 0});
    host.RunFrame();
    host.FingerUp(kCentre + Vec2{100, 0});
    host.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"left.enter", "left.down", "left.exit", "right.enter",
                                             "left.up", "right.exit"}));
    log.clear();

    // A finger that vanishes releases without a click.
    host.FingerDown(kCentre + Vec2{100, 0});
    host.RunFrame();
    host.FingerVanish();
    host.RunFrame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"right.enter", "right.down", "right.up", "right.exit"}));
}

// The click target of a point is the handler a tap there would click: the nearest clicker above
// the topmost hit, and nothing where a graphic without one (a panel) lies over a clicker.
TEST_F(CanvasSystemTest, TheClickTargetOfAPointIsWhatATapThereWouldClick) {
    std::vector<std::string> log;
    canvas = &MakeCanvas();
    engine::SceneObject& button = MakeImage(canvas->Owner(), "button", {0, 0}, {200, 100}).Owner();
    button.AddComponent<PointerLog>(log);
    MakeImage(button, "buttonLabel", {-50, 0}, {60, 40});
    MakeImage(canvas->Owner(), "panel", {80, 0}, {80, 200});  // over the button's right end

    auto target = [&](Vec2 at) {
        engine::SceneObject* o = System().ClickTargetAt(kCentre + at);
        return o != nullptr ? o->Name() : std::string();
    };
    EXPECT_EQ(target({-50, 0}), "button");  // through its label
    EXPECT_EQ(target({-90, 40}), "button");
    EXPECT_EQ(target({90, 0}), "");  // under the panel
    EXPECT_EQ(target({0, 80}), "");  // off the button
    // What the target says is what a tap does.
    Tap(kCentre + Vec2{90, 0});
    EXPECT_TRUE(std::find(log.begin(), log.end(), "button.click") == log.end());
    Tap(kCentre + Vec2{-90, 40});
    EXPECT_TRUE(std::find(log.begin(), log.end(), "button.click") != log.end());
}

TEST_F(CanvasSystemTest, TheMouseActsAsOnePointerWhenNoFingerIsDown) {
    std::vector<std::string> log;
    canvas = &MakeCanvas();
    MakeImage(canvas->Owner(), "box", {0, 0}, {100, 100}).Owner().AddComponent<PointerLog>(log);
    engine::Input& input = e.GetInput();
    input.MouseMove(kCentre);
    input.MouseButton(true);
    host.RunFrame();
    input.MouseButton(false);
    host.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"box.enter", "box.down", "box.up", "box.click",
                                             "box.exit"}));
}

TEST_F(CanvasSystemTest, DrawItemsFollowTreeOrderWithTintAndGroupAlpha) {
    BuildPanel();
    panel->AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    b->GetComponent<engine::Image>()->color = engine::Color(1, 0, 0, 1);
    b->GetComponent<engine::Image>()->tint = engine::Color(0.5f, 1, 1, 1);
    // A disabled nested canvas hides its part of the tree.
    a->AddComponent<engine::Canvas>().SetEnabled(false);
    const engine::UiDrawList list = System().BuildDrawList(*canvas);
    std::vector<std::string> order;
    for (const auto& item : list.items) order.push_back(item.graphic->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"panel", "b"}));
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[1].vertices[0].color, engine::Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(list.items[1].indices.size(), 6u);
    // b's quad is placed in canvas space by its node.
    const engine::Vec3 corner = list.items[1].localToCanvas.MultiplyPoint3x4(
        engine::Vec3(list.items[1].vertices[0].position));
    EXPECT_NEAR(corner.x, -50, 1e-3);
    EXPECT_NEAR(corner.y, -100, 1e-3);
}

}  // namespace
