// The canvas's layout pass lays out only what changed: the rect setters lay their element out
// at once, other changes to a layout input mark it, and groups and fitters run every frame.
// Whatever the change, a frame must leave the UI exactly as a full layout of the whole tree
// would.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/canvas/CanvasFixture.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/device/Screen.h"

namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

class LayoutDirtyMarkTest : public canvastest::CanvasFixture {
protected:
    // A panel with two boxes, a column of three items in a group sized by a fitter, and a plain
    // holder (no rect) for reparenting tests.
    void SetUp() override {
        canvas = &MakeCanvas();
        panel = &MakeRect(canvas->Owner(), "panel", {10, -20}, {600, 800});
        panel->GetComponent<RectTransform>()->SetPivot({0, 0});  // its children off its origin
        a = &MakeRect(*panel, "a", {-100, 50}, {120, 60});
        b = &MakeRect(*panel, "b", {100, -50}, {80, 40});
        RectTransform& boxB = *b->GetComponent<RectTransform>();
        boxB.SetAnchors({0, 0}, {1, 0.5f});
        column = &MakeRect(canvas->Owner(), "column", {0, 300}, {300, 0});
        group = &column->AddComponent<engine::VerticalLayoutGroup>();
        group->spacing = 4;
        column->AddComponent<engine::ContentSizeFitter>();
        for (const char* name : {"one", "two", "three"})
            items.push_back(&MakeRect(*column, name, {}, {50, 30}));
        host.RunFrame();
    }

    // Every rect's local position and size, by name.
    std::map<std::string, std::pair<Vec3, Vec2>> Snapshot() const {
        std::map<std::string, std::pair<Vec3, Vec2>> out;
        std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
            if (const auto* rt = o.GetComponent<RectTransform>())
                out[o.Name()] = {o.GetNode().LocalPosition(), rt->Size()};
            for (const engine::Node* c : o.GetNode().Children()) walk(c->Owner());
        };
        walk(canvas->Owner());
        return out;
    }

    engine::Canvas* canvas = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    SceneObject* column = nullptr;
    engine::VerticalLayoutGroup* group = nullptr;
    std::vector<SceneObject*> items;
};

TEST_F(LayoutDirtyMarkTest, AFrameAfterAnyChangeLeavesNothingForAFullLayout) {
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}},
        {"a setter",
         [&] {
             panel->GetComponent<RectTransform>()->SetSizeDelta({500, 700});
         }},
        {"a node moved by other code",
         [&] {
             a->GetNode().SetLocalPosition({33, 44, 0});
         }},
        {"a world placement",
         [&] {
             b->GetNode().SetPosition({700, 900, 0});
         }},
        {"reparented, keeping local values", [&] { b->SetParent(a, false); }},
        {"reparented, keeping the world placement", [&] { a->SetParent(items[0], true); }},
        {"a new child under a laid-out rect",
         [&] {
             SceneObject& c = e.CreateObject("new", panel);
             c.SetActive(false);
             c.AddComponent<RectTransform>();
             c.SetActive(true);
         }},
        {"a rect on a new child that stays hidden",
         [&] {
             SceneObject& c = e.CreateObject("idle", panel);
             c.SetActive(false);
             c.AddComponent<RectTransform>();
         }},
        {"a copy placed under a rect",
         [&] {
             engine::InstantiateOptions options;
             options.parent = panel;
             e.Instantiate(*items[1], options).SetName("copy");
         }},
        {"a group's field", [&] { group->spacing = 20; }},
        {"an item hidden", [&] { items[1]->SetActive(false); }},
        {"an item shown again", [&] { items[1]->SetActive(true); }},
        {"the sibling order", [&] { items[2]->GetNode().SetAsFirstSibling(); }},
        {"the screen size", [&] { engine::Screen::SetSize(720, 1280); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        host.RunFrame();
        const auto afterFrame = Snapshot();
        engine::RunLayout(canvas->Owner());
        EXPECT_EQ(afterFrame, Snapshot());
    }
    engine::Screen::SetSize(1080, 1920);
}

// A move made by other code is taken into the anchored position within its own frame, from the
// parent's rectangle of that moment: a later change of the parent's size moves the element by
// the anchors, not back to where the layout had it.
TEST_F(LayoutDirtyMarkTest, ANodeMoveIsReadBackBeforeTheParentChanges) {
    RectTransform& boxB = *b->GetComponent<RectTransform>();
    const Vec2 anchored = boxB.AnchoredPosition();
    b->GetNode().SetLocalPosition(b->GetNode().LocalPosition() + Vec3{15, 25, 0});
    host.RunFrame();
    EXPECT_EQ(boxB.AnchoredPosition(), (anchored + Vec2{15, 25}));
    // b's anchors span the panel's lower half: a taller panel moves its anchor reference down.
    panel->GetComponent<RectTransform>()->SetSizeDelta({600, 1000});
    host.RunFrame();
    EXPECT_EQ(boxB.AnchoredPosition(), (anchored + Vec2{15, 25}));
    const auto afterFrame = Snapshot();
    engine::RunLayout(canvas->Owner());
    EXPECT_EQ(afterFrame, Snapshot());
}

}  // namespace
