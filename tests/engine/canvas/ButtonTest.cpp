#include "engine/canvas/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/CanvasFixture.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/EventTrigger.h"
#include "engine/canvas/ScrollView.h"

namespace {

using canvastest::kCentre;
using engine::Button;
using engine::Color;
using engine::PointerEventType;
using engine::Vec2;

class ButtonTest : public canvastest::CanvasFixture {
protected:
    void SetUp() override {
        canvas = &MakeCanvas();
        image = &MakeImage(canvas->Owner(), "button", {0, 0}, {200, 100});
        button = &image->Owner().AddComponent<Button>();
        button->colors.fadeDuration = 0;
        button->onClick.AddListener([this] { ++clicks; });
        host.RunFrame();
    }
    engine::Canvas* canvas = nullptr;
    engine::Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnlyWhenPressedAndReleasedOnIt) {
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);

    // Down on it, up elsewhere: no click.
    host.FingerDown(kCentre);
    host.RunFrame();
    host.FingerMove(kCentre + Vec2{300, 0});
    host.RunFrame();
    host.FingerUp(kCentre + Vec2{300, 0});
    host.RunFrame();
    EXPECT_EQ(clicks, 1);

    // Down elsewhere, up on it: no click either.
    host.FingerDown(kCentre + Vec2{300, 0});
    host.RunFrame();
    host.FingerMove(kCentre);
    host.RunFrame();
    host.FingerUp(kCentre);
    host.RunFrame();
    EXPECT_EQ(clicks, 1);

    // A finger that lifts and lands again between two frames clicks, then presses anew.
    host.FingerDown(kCentre);
    host.RunFrame();
    host.FingerUp(kCentre);
    host.FingerDown(kCentre);
    host.RunFrame();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(button->IsPointerDown());
    host.FingerUp(kCentre);
    host.RunFrame();
    EXPECT_EQ(clicks, 3);

    // Sliding off and back on before the release still clicks.
    host.FingerDown(kCentre);
    host.RunFrame();
    host.FingerMove(kCentre + Vec2{300, 0});
    host.RunFrame();
    host.FingerMove(kCentre + Vec2{10, 0});
    host.RunFrame();
    host.FingerUp(kCentre + Vec2{10, 0});
    host.RunFrame();
    EXPECT_EQ(clicks, 4);
}

TEST_F(ButtonTest, ANonInteractableButtonTakesTheTapButDoesNotClick) {
    button->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    canvas->Owner().AddComponent<engine::CanvasGroup>().interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, TintShowsEachStateOnTheTargetGraphic) {
    auto& c = button->colors;
    c.normalColor = Color(1, 1, 1, 1);
    c.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
    c.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    c.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
    c.colorMultiplier = 1;
    host.RunFrame();
    EXPECT_EQ(image->tint, c.normalColor);
    EXPECT_EQ(button->CurrentState(), engine::Selectable::State::Normal);

    host.FingerDown(kCentre);
    host.RunFrame();
    EXPECT_EQ(image->tint, c.pressedColor);
    host.FingerMove(kCentre + Vec2{300, 0});  // slid off while held
    host.RunFrame();
    EXPECT_EQ(image->tint, c.normalColor);
    host.FingerMove(kCentre);
    host.RunFrame();
    EXPECT_EQ(image->tint, c.pressedColor);
    host.FingerUp(kCentre);
    host.RunFrame();
    EXPECT_EQ(image->tint, c.normalColor);

    // A finger pressed elsewhere and slid onto the button highlights it without pressing it.
    host.FingerDown(kCentre + Vec2{300, 0});
    host.RunFrame();
    host.FingerMove(kCentre);
    host.RunFrame();
    EXPECT_EQ(image->tint, c.highlightedColor);
    host.FingerUp(kCentre);
    host.RunFrame();

    button->interactable = false;
    host.RunFrame();
    EXPECT_EQ(image->tint, c.disabledColor);
    // The graphic's own colour is left alone.
    EXPECT_EQ(image->color, Color::White());
}

TEST_F(ButtonTest, TintFadesOverTheFadeDurationInUnscaledTime) {
    button->colors.pressedColor = Color(0, 0, 0, 1);
    button->colors.fadeDuration = 0.1f;
    e.SetTimeScale(0);  // a paused game still fades
    host.FingerDown(kCentre);
    host.RunFrames(3);  // half of 0.1 s
    EXPECT_NEAR(image->tint.r, 0.5f, 1e-4);
    host.RunFrames(3);
    EXPECT_EQ(image->tint, Color(0, 0, 0, 1));
}

TEST_F(ButtonTest, TriggerEntriesFireForTheirEventsAndOthersPassToTheParent) {
    std::vector<std::string> log;
    auto& trigger = image->Owner().AddComponent<engine::EventTrigger>();
    trigger.Add(PointerEventType::PointerDown,
                [&](engine::PointerEventData&) { log.push_back("down"); });
    trigger.Add(PointerEventType::PointerExit,
                [&](engine::PointerEventData&) { log.push_back("exit"); });
    trigger.Add(PointerEventType::PointerClick,
                [&](engine::PointerEventData&) { log.push_back("click"); });
    EXPECT_TRUE(trigger.TakesPointerEvent(PointerEventType::PointerDown));
    EXPECT_FALSE(trigger.TakesPointerEvent(PointerEventType::Drag));
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click", "exit"}));
    EXPECT_EQ(clicks, 1);  // the button's own click still runs
}

TEST_F(ButtonTest, ADragTakenByAScrollViewCancelsTheClick) {
    // The button sits in a scroll view's content: dragging past the threshold scrolls and the
    // release is no click.
    engine::SceneObject& view = MakeRect(canvas->Owner(), "view", {0, 0}, {600, 600});
    auto& scroll = view.AddComponent<engine::ScrollView>();
    engine::SceneObject& content = MakeRect(view, "content", {0, 0}, {600, 1200});
    scroll.content = content.GetComponent<engine::RectTransform>();
    scroll.horizontal = false;
    image->Owner().SetParent(&content, false);
    host.RunFrame();

    host.FingerDown(kCentre);
    host.RunFrame();
    host.FingerMove(kCentre + Vec2{0, 5});  // under the threshold: still a tap
    host.RunFrame();
    EXPECT_FALSE(scroll.IsDragging());
    host.FingerMove(kCentre + Vec2{0, 40});
    host.RunFrame();
    EXPECT_TRUE(scroll.IsDragging());
    EXPECT_FALSE(button->IsPointerDown());
    host.FingerUp(kCentre + Vec2{0, 40});
    host.RunFrame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(scroll.IsDragging());
}

// A controller that a template wires its button to.
class Counter : public engine::Component {
public:
    int count = 0;
    void Bump() { ++count; }
};

TEST_F(ButtonTest, BoundCallsFollowACopyToItsOwnController) {
    engine::SceneObject& panel = e.CreateObject("panel", &canvas->Owner());
    panel.AddComponent<engine::RectTransform>().Stretch();
    auto& counter = panel.AddComponent<Counter>();
    engine::SceneObject& child = MakeImage(panel, "ok", {0, 300}, {100, 100}).Owner();
    child.AddComponent<Button>().onClick.Bind(counter, &Counter::Bump);

    engine::InstantiateOptions options;
    options.parent = &canvas->Owner();
    engine::SceneObject& copy = e.Instantiate(panel, options);
    panel.SetActive(false);
    host.RunFrame();
    Tap(kCentre + Vec2{0, 300});
    EXPECT_EQ(copy.GetComponent<Counter>()->count, 1);
    EXPECT_EQ(counter.count, 0);
}

}  // namespace
